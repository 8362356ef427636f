// Runtime entries of the IUnitInfo face: the factory program list.
#include <cstring>

#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "plugin/programs.hpp"
#include "plugin/text.hpp"

namespace plugin {

int32_t GoFactoryProgramListCount(Handle h) noexcept {
    // There is at most one list, so the count simply tells whether the component has programs.
    return entryValue<int32_t>("GoFactoryProgramListCount", h, 0, 0,
                               [&](componentWrapper& w) { return w.component->programs ? 1 : 0; });
}

vst3::tresult GoFactoryProgramListInfo(Handle h, vst3::ProgramListInfo* info) noexcept {
    return entryResult("GoFactoryProgramListInfo", h, [&](componentWrapper& w) {
        if (!w.component->programs || info == nullptr) return vst3::kResultFalse;
        const FactoryProgramList& list = w.component->programs->list();
        // Clearing the whole record first also zeroes the name units behind the terminator, which
        // putUTF16 would leave as they were.
        std::memset(info, 0, sizeof *info);
        info->id = list.ID;
        info->programCount = static_cast<int32_t>(list.Names.size());
        putUTF16(info->name, 128, list.Name);
        return vst3::kResultOk;
    });
}

vst3::tresult GoFactoryProgramName(Handle h, int32_t listID, int32_t index,
                                   vst3::TChar* name) noexcept {
    return entryResult("GoFactoryProgramName", h, [&](componentWrapper& w) {
        if (!w.component->programs || name == nullptr) return vst3::kResultFalse;
        const FactoryProgramList& list = w.component->programs->list();
        // The id must be that of the single list. With 3 names the indexes 0 to 2 pass; with an
        // empty list none does.
        if (listID != list.ID || index < 0 || static_cast<size_t>(index) >= list.Names.size()) {
            return vst3::kResultFalse;
        }
        // The host's buffer must have room for 128 units, since its size is not passed in; a
        // longer name is cut to fit.
        putUTF16(name, 128, list.Names[index]);
        return vst3::kResultOk;
    });
}

}  // namespace plugin
