#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

// Parses XML that comes from outside the program (presets.xml, the host's
// state) with juce::parseXML, refusing first the few kinds of text on which
// the framework's parser misbehaves:
// - malformed UTF-8: the parser steps over a multi-byte sequence by its lead
//   byte alone, so a cut-off sequence carries it past the end of the text;
// - a processing instruction ("<?") inside an element followed by text: the
//   parser then loops for ever;
// - a hexadecimal character reference ("&#x") cut off by the end of the
//   text: the parser then steps over the text's terminating zero;
// - a DOCTYPE: its entities would be expanded without bound;
// - elements nested so deep that the parser's recursion overflows the stack.
// None of these occur in text the program writes. As with the framework,
// text from bytes ends at the first zero byte.
namespace UntrustedXml
{
    inline bool isWellFormedUtf8 (const unsigned char* bytes, size_t size)
    {
        for (size_t i = 0; i < size;)
        {
            const auto lead = bytes[i++];

            if (lead < 0x80)
                continue;

            const size_t continuations = lead >= 0xc2 && lead <= 0xdf   ? 1
                                         : lead >= 0xe0 && lead <= 0xef ? 2
                                         : lead >= 0xf0 && lead <= 0xf4 ? 3
                                                                        : 0;

            if (continuations == 0 || size - i < continuations)
                return false;

            for (const auto end = i + continuations; i < end; ++i)
                if ((bytes[i] & 0xc0) != 0x80)
                    return false;
        }

        return true;
    }

    // Elements nested deeper than any file of ours could be: the parser
    // recurses once per level, so a deep enough nesting overflows the stack
    // of whatever thread reads it.
    constexpr int kMaxNestingDepth = 100;

    // The deepest element nesting of the text, skipping quoted attribute
    // values, comments and CDATA sections; it errs towards deeper.
    inline int maxNestingDepth (const char* p)
    {
        int depth = 0, deepest = 0;

        while (*p != 0)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            const auto skipPast = [&p] (const char* terminator)
            {
                const auto* found = std::strstr (p, terminator);
                p = found != nullptr ? found + std::strlen (terminator) : p + std::strlen (p);
            };

            if (std::strncmp (p, "<!--", 4) == 0)
            {
                skipPast ("-->");
                continue;
            }

            if (std::strncmp (p, "<![CDATA[", 9) == 0)
            {
                skipPast ("]]>");
                continue;
            }

            const char kind = p[1];
            const char* q = p + 1;
            char quote = 0;

            for (; *q != 0 && (quote != 0 || *q != '>'); ++q)
            {
                if (quote != 0)
                    quote = *q == quote ? 0 : quote;
                else if (*q == '"' || *q == '\'')
                    quote = *q;
            }

            const bool selfClosing = q[-1] == '/';

            if (kind == '/')
                --depth;
            else if (kind != '?' && kind != '!' && ! selfClosing)
                deepest = std::max (deepest, ++depth);

            p = *q != 0 ? q + 1 : q;
        }

        return deepest;
    }

    // Whether "<!DOCTYPE" occurs, in any case. Its letters have no other
    // upper or lower case than the ASCII ones, so bytes compare; only after a
    // "<!", which is rare, so that a large file is scanned quickly.
    inline bool containsDoctype (const char* p)
    {
        const char* const keyword = "DOCTYPE";

        for (; (p = std::strstr (p, "<!")) != nullptr; p += 2)
        {
            size_t matched = 0;

            while (keyword[matched] != 0
                   && (p[2 + matched] == keyword[matched] || p[2 + matched] == keyword[matched] - 'A' + 'a'))
                ++matched;

            if (keyword[matched] == 0)
                return true;
        }

        return false;
    }

    inline bool isSafeToParse (const juce::String& text)
    {
        if (maxNestingDepth (text.toRawUTF8()) > kMaxNestingDepth)
            return false;

        if (containsDoctype (text.toRawUTF8()))
            return false;

        // The markup characters are ASCII, so the UTF-8 bytes can be scanned
        // directly. Processing instructions may only come before the first
        // element (counted from any "<" that starts neither "<?" nor "<!").
        const auto* utf8 = text.toRawUTF8();
        const auto* end = utf8 + std::strlen (utf8);

        // A hexadecimal character reference cut off by the end of the text
        // makes the parser step over the text's terminating zero.
        auto* tail = end;

        while (tail > utf8
               && juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (tail[-1])) >= 0)
            --tail;

        if (tail - utf8 >= 3 && tail[-3] == '&' && tail[-2] == '#' && (tail[-1] == 'x' || tail[-1] == 'X'))
            return false;

        for (const auto* p = utf8; *p != 0; ++p)
            if (p[0] == '<' && p[1] != '?' && p[1] != '!')
                return std::strstr (p, "<?") == nullptr;

        return true;
    }

    // The framework's number reader accumulates an exponent in an int
    // without bound; an exponent of more than 9 significant digits would
    // overflow it. Such an exponent is shortened to 999999999, which gives
    // the same infinity or zero.
    inline juce::String withBoundedExponents (const juce::String& number)
    {
        constexpr size_t kMaxExponentDigits = 9;

        if (! number.containsAnyOf ("eE"))
            return number;

        const auto text = number.toStdString();
        std::string bounded;
        size_t i = 0;

        while (i < text.size())
        {
            const auto c = text[i++];
            bounded += c;

            if (c != 'e' && c != 'E')
                continue;

            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                bounded += text[i++];

            const auto firstDigit = i;

            while (i < text.size() && text[i] == '0')
                ++i;

            const auto firstSignificant = i;

            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;

            const auto significant = i - firstSignificant;

            if (significant > kMaxExponentDigits)
                bounded.append (kMaxExponentDigits, '9');
            else if (significant > 0)
                bounded.append (text, firstSignificant, significant);
            else if (firstSignificant > firstDigit)
                bounded += '0';
        }

        return juce::String::fromUTF8 (bounded.data(), static_cast<int> (bounded.size()));
    }

    // A number as the framework reads it ("value" attributes, for example).
    inline double readNumber (const juce::String& text)
    {
        return withBoundedExponents (text).getDoubleValue();
    }

    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        return isSafeToParse (text) ? juce::parseXML (text) : nullptr;
    }

    // Text from bytes as the framework takes it, up to the first zero byte;
    // nothing when that is not well-formed UTF-8.
    inline std::optional<juce::String> textFromBytes (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        size_t length = 0;

        while (length < size && bytes[length] != 0)
            ++length;

        if (! isWellFormedUtf8 (bytes, length))
            return std::nullopt;

        return juce::String::fromUTF8 (static_cast<const char*> (data), static_cast<int> (length));
    }

    inline std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size)
    {
        const auto text = textFromBytes (data, size);
        return text.has_value() ? parse (*text) : nullptr;
    }

    // Where the parser looks for the root element: past white space,
    // comments and processing instructions (the declaration among them),
    // skipped exactly as the parser skips them. Nothing when one of those is
    // not closed.
    inline std::optional<juce::String::CharPointerType> findRootStart (juce::String::CharPointerType p)
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (*p != '<')
                return p;

            const bool comment = p[1] == '!' && p[2] == '-' && p[3] == '-';

            if (! comment && p[1] != '?')
                return p;

            p += comment ? 4 : 2;
            const auto closer = juce::CharPointer_ASCII (comment ? "-->" : "?>");
            const auto closerAt = p.indexOf (closer);

            if (closerAt < 0)
                return std::nullopt;

            p += closerAt + static_cast<int> (closer.length());
        }
    }

    // Like parse, but for a text that must be one whole document: only white
    // space and comments may follow the root element. The framework's parser
    // stops at the end of the root and ignores the rest, so what follows the
    // prolog is parsed inside a wrapper element, followed by a mark; the
    // document is whole when the wrapper holds exactly the root and the mark
    // (text, another element, a stray end tag or an open comment after the
    // root would add a child or swallow the mark). The root itself is parsed
    // by the same code as on its own. One difference: a root that only the
    // end of the text closes (its last ">" missing) counts as cut off here.
    inline std::unique_ptr<juce::XmlElement> parseWholeDocument (const juce::String& text)
    {
        if (! isSafeToParse (text))
            return nullptr;

        const auto rootStart = findRootStart (text.getCharPointer());

        // The root must open an element; isSafeToParse then also guarantees
        // that no processing instruction follows, inside the wrapper.
        if (! rootStart.has_value() || **rootStart != '<' || (*rootStart)[1] == '!' || (*rootStart)[1] == '?'
            || (*rootStart)[1] == '/')
            return nullptr;

        const juce::String wrapperTag ("whole-document"), markTag ("end-of-document");

        // Built in one buffer: a large file would otherwise be copied whole
        // at every step of the concatenation.
        const auto rest = text.getCharPointer().getAddress() + text.getNumBytesAsUTF8() - rootStart->getAddress();
        juce::String wrapped;
        wrapped.preallocateBytes (static_cast<size_t> (rest) + 64);
        wrapped << "<" << wrapperTag << ">" << juce::StringRef (*rootStart) << "<" << markTag << "/></" << wrapperTag
                << ">";
        auto wrapper = juce::parseXML (wrapped);

        if (wrapper == nullptr || wrapper->getNumChildElements() != 2)
            return nullptr;

        auto* root = wrapper->getChildElement (0);

        if (root->isTextElement() || wrapper->getChildElement (1)->getTagName() != markTag)
            return nullptr;

        wrapper->removeChildElement (root, false);
        return std::unique_ptr<juce::XmlElement> (root);
    }

    inline std::unique_ptr<juce::XmlElement> parseWholeDocument (const void* data, size_t size)
    {
        const auto text = textFromBytes (data, size);
        return text.has_value() ? parseWholeDocument (*text) : nullptr;
    }
}
