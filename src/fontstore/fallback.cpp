/*
 * Keeps the parsed pair and the joined parse error in function statics.
 */
#include "fontstore/fallback.hpp"

#include <mutex>

#include "fontstore/fontstore.hpp"

namespace fontstore {

const FontPair& Fallback() {
    static std::once_flag once;
    static FontPair fonts;
    static common::Error err;
    std::call_once(once, [] {
        auto regular = Font::Parse(LiberationSansRegular());
        auto bold = Font::Parse(LiberationSansBold());
        err = common::Join({regular.err, bold.err});
        fonts = {std::move(regular.value), std::move(bold.value)};
    });
    // Checked outside call_once: a throw inside would leave the flag unset and parse again.
    common::MustOk(err);
    return fonts;
}

}  // namespace fontstore
