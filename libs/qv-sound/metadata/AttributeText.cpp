/*
 * Doubles backslashes for storage and undoes that while splitting stored text at markers.
 */
#include "sound/metadata/AttributeText.h"

#include "gp/text/Text.h"

namespace QV::SOUND {

std::string escapeAttributeText(std::string_view text) {
    std::string escaped(text);
    GP::replaceAll(escaped, "\\", "\\\\");
    return escaped;
}

std::string readEscapedToken(std::string_view& text) {
    std::string token;
    for (text = text.substr(0, text.find('\0')); !text.empty(); text.remove_prefix(1)) {
        // The pair is tested first, so that a\\b\:c yields a\b and leaves \:c.
        if (text.starts_with("\\\\"))
            text.remove_prefix(1);
        else if (text.front() == '\\')
            break;
        token += text.front();
    }
    return token;
}

} // namespace QV::SOUND
