#include "PresetsFileText.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
    // The framework's default text format.
    const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const char* const kNewLine = "\r\n";
    constexpr int kLineWrapLength = 60;

    // Where each element starts: the root at 0, a preset at 2, a value at 4.
    constexpr size_t kPresetIndent = 2;
    constexpr size_t kParamIndent = 4;

    // Characters written as they are inside an attribute value; every other
    // one is an entity or a numeric character reference (new lines too).
    bool isWrittenAsItIs (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || (c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", static_cast<int> (c)) != nullptr && c != 0);
    }

    void appendEscaped (std::string& out, const juce::String& text)
    {
        for (auto t = text.getCharPointer();;)
        {
            const auto c = t.getAndAdvance();

            if (c == 0)
                return;

            if (isWrittenAsItIs (c))
            {
                out += static_cast<char> (c);
                continue;
            }

            switch (c)
            {
                case '&':
                    out += "&amp;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                default:
                    out += "&#";
                    out += std::to_string (static_cast<int> (c));
                    out += ';';
                    break;
            }
        }
    }

    // An attribute as the framework writes it: a blank, the name, and the
    // value in quotes. Returns how many bytes that took.
    size_t appendAttribute (std::string& out, const char* name, const juce::String& value)
    {
        const auto start = out.size();
        out += ' ';
        out += name;
        out += "=\"";
        appendEscaped (out, value);
        out += '"';
        return out.size() - start;
    }

    // The framework formats a double attribute through its serialiser,
    // which juce::var uses too. The six values of a library's presets repeat
    // often (they lie on the parameters' steps), so each is formatted once.
    class ValueFormatter
    {
    public:
        const juce::String& format (float value)
        {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            const auto found = formatted.find (bits);

            if (found != formatted.end())
                return found->second;

            return formatted.emplace (bits, juce::var (static_cast<double> (value)).toString()).first->second;
        }

    private:
        std::unordered_map<uint32_t, juce::String> formatted;
    };
}

std::string PresetsFileText::write (const std::vector<PresetRecord>& userPresets)
{
    std::string out;
    out.reserve (256 + userPresets.size() * 400);
    out += kHeader;
    out += kNewLine;
    out += kNewLine;

    if (userPresets.empty())
    {
        out += "<Presets/>";
        out += kNewLine;
        return out;
    }

    ValueFormatter values;
    out += "<Presets>";

    for (const auto& preset : userPresets)
    {
        out += kNewLine;
        out.append (kPresetIndent, ' ');
        out += "<Preset";
        appendAttribute (out, "name", preset.name);

        if (preset.values.empty())
        {
            out += "/>";
            continue;
        }

        out += '>';

        for (const auto& [id, value] : preset.values)
        {
            out += kNewLine;
            out.append (kParamIndent, ' ');
            out += "<Param";
            const auto lineLength = appendAttribute (out, "id", id);

            // The framework moves an attribute to a line of its own, under
            // the first, once the attributes before it on the line exceed
            // the wrap length.
            if (lineLength > static_cast<size_t> (kLineWrapLength))
            {
                out += kNewLine;
                out.append (kParamIndent + std::strlen ("Param") + 1, ' ');
            }

            appendAttribute (out, "value", values.format (value));
            out += "/>";
        }

        out += kNewLine;
        out.append (kPresetIndent, ' ');
        out += "</Preset>";
    }

    out += kNewLine;
    out += "</Presets>";
    out += kNewLine;
    return out;
}
