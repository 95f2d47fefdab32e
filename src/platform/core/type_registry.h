// Component types by name, so that content can name the components it puts on objects.
//
//   registry.Add<Image>();          // under Image::TYPE
//   auto c = registry.Create("Image");
// Each part of the engine and each subsystem of the app has one function that adds its
// types (RegisterUiTypes, ...); the app and the content checker call them all.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace pw {

class TypeRegistry {
  public:
    template <class T>
    void Add() {
        _factories[std::string(T::TYPE)] = [] { return std::make_unique<T>(); };
    }
    // A new component of the named type, or nullptr for a name never added.
    std::unique_ptr<Component> Create(std::string_view type) const {
        auto it = _factories.find(type);
        return it == _factories.end() ? nullptr : it->second();
    }
    bool Has(std::string_view type) const { return _factories.find(type) != _factories.end(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, factory] : _factories)
            names.push_back(name);
        return names;
    }

  private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> _factories;
};

}  // namespace pw
