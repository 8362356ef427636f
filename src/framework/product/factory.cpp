/*
 * Checks a product's plug-ins, builds the class list from them and publishes it through one atomic
 * pointer. A list is stored once complete, so a reader sees either null or finished entries. The
 * factory information is a plain object without synchronisation, so it must be set before other
 * threads read it.
 */
#include "framework/product/factory.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>

#include "common/format.hpp"

namespace framework::product {

namespace {

FactoryInfo& globalFactoryInfo() {
    // Created on first use, so start-up code in other source files can call this whatever the
    // initialisation order.
    static FactoryInfo info{"Tarnel", "https://tarnel.dev", "contact@tarnel.dev"};
    return info;
}

// Published once and kept until the library unloads: readers on any host
// thread may hold it while the library is loaded.
std::atomic<const factoryClassList*> factoryClasses{nullptr};

struct ClassesRelease {
    // The pointer becomes null before the list is freed, so a later load gets null and not a
    // dangling address.
    ~ClassesRelease() { delete factoryClasses.exchange(nullptr); }
} classesRelease;

}  // namespace

const FactoryInfo& GlobalFactoryInfo() {
    return globalFactoryInfo();
}

void SetGlobalFactoryInfo(FactoryInfo info) {
    globalFactoryInfo() = std::move(info);
}

common::Error RegisterClasses(const std::vector<PluginPtr>& plugins) {
    if (plugins.empty()) {
        return common::Errorf("register classes: at least one plugin is required");
    }
    auto list = std::make_unique<factoryClassList>();
    std::set<framework::info::ClassID> seen;
    for (size_t i = 0; i < plugins.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!plugins[i]) return common::Errorf("register class %d: plugin is nil", index);
        const framework::info::Info info = plugins[i]->GetInfo();
        if (common::Error err = info.ValidateUID()) {
            return common::Errorf("register class %d: %w", index, err);
        }
        const framework::info::ClassID cid = info.generateDeterministicUID();
        if (!seen.insert(cid).second) {
            return common::Errorf("register class %d: duplicate class ID for %q", index, info.ID);
        }
        list->push_back(factoryClass{plugins[i], cid, info.Name});
    }
    // Pairs with the acquire load in FactoryClasses: a thread that sees the pointer also sees the
    // filled list.
    factoryClasses.store(list.release(), std::memory_order_release);
    return {};
}

const factoryClassList* FactoryClasses() {
    return factoryClasses.load(std::memory_order_acquire);
}

void copyFixedText(char* field, size_t size, const std::string& text) {
    if (field == nullptr || size == 0) return;
    size_t n = std::min(text.size(), size - 1);
    // text[n] is the first byte left out; while it is a continuation byte, the cut would split a
    // character. With size 4 and the bytes 61 62 C3 A9, n goes from 3 to 2 and 61 62 is kept.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

}  // namespace framework::product
