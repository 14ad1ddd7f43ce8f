// Object templates (prefabs) by name, so settings and scene data can refer to them as text.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/world/World.h"

namespace Engine {

// Main thread only. The app registers its templates at start-up, next to its scenes.
class TemplateCatalog {
  public:
    void Register(std::string name, Template tmpl);
    // The template registered under name, or nullptr.
    const Template* Find(std::string_view name) const;

    // The catalog the app (or a test) installed; an empty one until then.
    static TemplateCatalog& Current();

  private:
    std::map<std::string, Template, std::less<>> _templates;
};

}  // namespace Engine
