// Named object templates.
#include "platform/assets/TemplateCatalog.h"

#include "platform/registry/Services.h"

namespace Engine {

// Keeps templates in a map by name. Registering a name again assigns over the old template in
// place, so a pointer from an earlier Find stays valid and shows the new content.
void TemplateCatalog::Register(std::string name, Template tmpl) { _templates[std::move(name)] = std::move(tmpl); }

const Template* TemplateCatalog::Find(std::string_view name) const {
    const auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

TemplateCatalog& TemplateCatalog::Current() {
    static TemplateCatalog fallback;
    TemplateCatalog* installed = Services::Current().templates;
    return installed ? *installed : fallback;
}

}  // namespace Engine
