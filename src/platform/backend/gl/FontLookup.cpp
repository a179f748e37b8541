/*
 * Turns a font family and style into a file path, through fontconfig where it is built in and
 * through fixed paths otherwise, and checks that the file exists before returning it.
 */
#include "platform/backend/gl/FontLookup.h"
#include <filesystem>
#ifdef TF_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

std::string FindFontFile(const std::string& family, const std::string& style) {
    std::string file;
#ifdef TF_HAS_FONTCONFIG
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Matching needs both substitutions done first: the configuration's rules, then defaults for
    // whatever the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        // The path belongs to the match, so it is copied into the string before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
#else
    // Without a font configuration only the game's own font is known, where Debian's package puts it.
    if (family == "DejaVu Sans")
        file = style == "Bold" ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                               : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
    // With an error code, a path that cannot be examined gives false and not an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

} // namespace platform
