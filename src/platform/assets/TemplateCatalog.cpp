// Named object templates.
#include "platform/assets/TemplateCatalog.h"

namespace Engine {
namespace {
TemplateCatalog* g_current = nullptr;
}

void TemplateCatalog::Register(std::string name, Template tmpl) { _templates[std::move(name)] = std::move(tmpl); }

const Template* TemplateCatalog::Find(std::string_view name) const {
    const auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

TemplateCatalog& TemplateCatalog::Current() {
    static TemplateCatalog fallback;
    return g_current ? *g_current : fallback;
}

void TemplateCatalog::SetCurrent(TemplateCatalog* catalog) { g_current = catalog; }

}  // namespace Engine
