#include "PresetsFileText.h"

#include "UntrustedXml.h"

#include <cmath>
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

namespace
{
    // Steps through bytes that should be write's text, failing at the first
    // byte that is not.
    class CanonicalReader
    {
    public:
        CanonicalReader (const char* data, size_t size) : p (data), end (data + size) {}

        bool atEnd() const { return p == end; }

        bool take (const char* expected)
        {
            const auto length = std::strlen (expected);

            if (static_cast<size_t> (end - p) < length || std::memcmp (p, expected, length) != 0)
                return false;

            p += length;
            return true;
        }

        bool takeSpaces (size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                if (p == end || *p++ != ' ')
                    return false;

            return true;
        }

        // An attribute's value up to its closing quote (which is taken), with
        // the references that write makes restored, as UTF-8 in value; false
        // for anything that write does not make.
        bool takeValue (std::string& value)
        {
            auto& utf8 = value;
            utf8.clear();

            while (p != end && *p != '"')
            {
                const auto c = static_cast<unsigned char> (*p++);

                if (c != '&')
                {
                    if (c < 32 || c >= 128 || c == '<' || c == '>')
                        return false;

                    utf8 += static_cast<char> (c);
                    continue;
                }

                if (take ("amp;"))
                    utf8 += '&';
                else if (take ("quot;"))
                    utf8 += '"';
                else if (take ("gt;"))
                    utf8 += '>';
                else if (take ("lt;"))
                    utf8 += '<';
                else if (! takeCharacterReference (utf8))
                    return false;
            }

            return take ("\"");
        }

    private:
        // "#" decimal digits ";" naming a character other than zero or a
        // surrogate, appended as UTF-8.
        bool takeCharacterReference (std::string& utf8)
        {
            if (! take ("#"))
                return false;

            uint32_t code = 0;
            int digits = 0;

            while (p != end && *p >= '0' && *p <= '9' && digits < 8)
            {
                code = code * 10 + static_cast<uint32_t> (*p++ - '0');
                ++digits;
            }

            if (digits == 0 || ! take (";") || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            char encoded[4];
            const auto length = juce::CharPointer_UTF8::getBytesRequiredFor (static_cast<juce::juce_wchar> (code));
            juce::CharPointer_UTF8 (encoded).write (static_cast<juce::juce_wchar> (code));
            utf8.append (encoded, length);
            return true;
        }

        const char* p;
        const char* const end;
    };

    juce::String fromUtf8 (const std::string& utf8)
    {
        return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
    }
}

float PresetsFileText::valueOf (const juce::String& text)
{
    const auto value = UntrustedXml::readNumber (text);
    return std::isnan (value) ? 0.0f : static_cast<float> (value);
}

std::optional<std::vector<PresetRecord>> PresetsFileText::read (const char* data, size_t size)
{
    CanonicalReader in (data, size);
    std::vector<PresetRecord> presets;

    if (! in.take (kHeader) || ! in.take (kNewLine) || ! in.take (kNewLine))
        return std::nullopt;

    if (! in.take ("<Presets/>"))
    {
        if (! in.take ("<Presets>"))
            return std::nullopt;

        // The IDs and most values repeat from preset to preset: each is made
        // once.
        std::unordered_map<std::string, juce::String> ids;
        std::unordered_map<std::string, float> values;
        std::string name, id, value;

        while (! in.take ("\r\n</Presets>"))
        {
            if (! in.take (kNewLine) || ! in.takeSpaces (kPresetIndent) || ! in.take ("<Preset name=\"")
                || ! in.takeValue (name))
                return std::nullopt;

            PresetRecord preset;
            preset.name = fromUtf8 (name);

            if (! in.take ("/>"))
            {
                if (! in.take (">"))
                    return std::nullopt;

                while (! in.take ("\r\n  </Preset>"))
                {
                    if (! in.take (kNewLine) || ! in.takeSpaces (kParamIndent) || ! in.take ("<Param id=\"")
                        || ! in.takeValue (id))
                        return std::nullopt;

                    // On the same line, or wrapped under the first attribute.
                    if (in.take (kNewLine) && ! in.takeSpaces (kParamIndent + std::strlen ("Param") + 1))
                        return std::nullopt;

                    if (! in.take (" value=\"") || ! in.takeValue (value) || ! in.take ("/>"))
                        return std::nullopt;

                    auto pooledId = ids.find (id);

                    if (pooledId == ids.end())
                        pooledId = ids.emplace (id, fromUtf8 (id)).first;

                    auto number = values.find (value);

                    if (number == values.end())
                        number = values.emplace (value, valueOf (fromUtf8 (value))).first;

                    preset.values[pooledId->second] = number->second;
                }
            }

            presets.push_back (std::move (preset));
        }
    }

    if (! in.take (kNewLine) || ! in.atEnd())
        return std::nullopt;

    // Only bytes that write gives again are taken as read.
    if (write (presets) != std::string (data, size))
        return std::nullopt;

    return presets;
}
