#pragma once

#include <map>
#include <string>

namespace halcyra {

// Read access to the process environment. An unset variable reads as the empty text, as the
// program treats unset and empty alike.
class Environment {
public:
    virtual ~Environment() = default;
    virtual std::string get(const std::string& name) const = 0;
};

class SystemEnvironment final : public Environment {
public:
    std::string get(const std::string& name) const override;
};

// A fixed set of variables; used where the real environment must not leak in.
class MapEnvironment final : public Environment {
public:
    MapEnvironment() = default;
    explicit MapEnvironment(std::map<std::string, std::string> values)
        : values_(std::move(values)) {}
    void set(const std::string& name, const std::string& value) { values_[name] = value; }
    std::string get(const std::string& name) const override;

private:
    std::map<std::string, std::string> values_;
};

} // namespace halcyra
