/*
 * Answers a host's two extended class queries from the plug-in's class registry. Both entry points
 * call one template, which looks up the index and copies the class id, names and versions into the
 * record. Overloads of putText choose the 8-bit or UTF-16 copy from the field's own type, so the
 * two record layouts share one body.
 */
#include "bridge/class_info.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "plugin/factory.hpp"
#include "plugin/guard.hpp"
#include "plugin/text.hpp"

namespace bridge {

namespace {

// Fixed text fields: 8-bit ones by the UTF-8-safe cut, UTF-16 ones by the
// surrogate-safe cut; both end in zeros.
template <size_t N>
void putText(char (&field)[N], const std::string& text) {
    plugin::copyFixedText(field, N, text);
}
template <size_t N>
void putText(vst3::TChar (&field)[N], const std::string& text) {
    plugin::putUTF16(field, N, text);
}

// Both records from the same class description, field for field.
template <typename Record>
vst3::tresult fillClassRecord(std::string_view entry, int32_t index, Record* info) {
    return plugin::recoverPanicResult(entry, [&] {
        // Must come before the index check, so that a refused index still leaves a zeroed record.
        std::memset(info, 0, sizeof *info);
        const plugin::factoryClassList* classes = plugin::FactoryClasses();
        // Valid indexes run from 0 to size - 1: with two classes, 2 gets kResultFalse. A null
        // registry is answered the same way.
        if (classes == nullptr || index < 0 || static_cast<size_t>(index) >= classes->size()) {
            return vst3::kResultFalse;
        }
        const plugin::factoryClass& cls = (*classes)[static_cast<size_t>(index)];
        const framework::info::Info desc = cls.plugin->GetInfo();
        std::memcpy(info->cid, cls.cid.data(), sizeof info->cid);
        info->cardinality = vst3::kManyInstances;
        putText(info->category, "Audio Module Class");
        putText(info->name, cls.name);
        info->classFlags = kClassFlags;
        putText(info->subCategories, desc.Category);
        putText(info->vendor, desc.Vendor);
        putText(info->version, desc.Version);
        putText(info->sdkVersion, vst3::kVstVersionString);
        return vst3::kResultOk;
    });
}

}  // namespace

vst3::tresult getClassInfo2(int32_t index, vst3::PClassInfo2* info) noexcept {
    return fillClassRecord("GetClassInfo2", index, info);
}

vst3::tresult getClassInfoUnicode(int32_t index, vst3::PClassInfoW* info) noexcept {
    return fillClassRecord("GetClassInfoUnicode", index, info);
}

}  // namespace bridge
