// Readable type names for log lines ("Game::GameplayControl").
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}

template <class T>
std::string TypeName(const T& value) {
    return Demangle(typeid(value).name());
}

}  // namespace Engine
