#include "Environment.h"

#include <cstdlib>

namespace halcyra {

std::string SystemEnvironment::get(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

std::string MapEnvironment::get(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

} // namespace halcyra
