// Plain records in fields: a struct of content values that a data asset or a behaviour
// holds, often in arrays (a week's words, a dictionary entry). A record derives from
// Record and lists its fields the way a component does:
//
//   struct WordsOfTheWeek : Record {
//       int32_t week = 0;
//       std::vector<std::string> words;
//       void Describe(Describer& d) { d.Field("week", week); d.Field("words", words); }
//   };
//
// In content a record is a JSON object keyed by field name; a key that names no field
// is an error, a field left out keeps its default.
#pragma once

#include <concepts>
#include <string>

#include "platform/core/describe.h"

namespace pw {

struct Record {};

namespace detail {

class RecordToJson final : public Describer {
  public:
    Json out = Json::object();

  protected:
    void OnField(std::string_view name, FieldAccess& field) override {
        out[std::string(name)] = field.ToJson();
    }
};

class RecordFromJson final : public Describer {
  public:
    RecordFromJson(const Json& j, FieldContext& ctx) : _json(j), _ctx(ctx) {}
    std::string error;
    std::size_t matched = 0;

  protected:
    void OnField(std::string_view name, FieldAccess& field) override {
        if (!error.empty()) return;
        auto it = _json.find(name);
        if (it == _json.end()) return;
        ++matched;
        if (auto read = field.FromJson(*it, _ctx); !read)
            error = std::string(name) + ": " + read.Error().problem;
    }

  private:
    const Json& _json;
    FieldContext& _ctx;
};

class RecordFieldNames final : public Describer {
  public:
    std::vector<std::string> names;

  protected:
    void OnField(std::string_view name, FieldAccess&) override { names.emplace_back(name); }
};

class RecordRemap final : public Describer {
  public:
    explicit RecordRemap(const Remapper& m) : _map(m) {}

  protected:
    void OnField(std::string_view, FieldAccess& field) override { field.Remap(_map); }

  private:
    const Remapper& _map;
};

}  // namespace detail

template <class T>
requires std::derived_from<T, Record>
struct FieldTraits<T> {
    static Json ToJson(const T& v) {
        detail::RecordToJson writer;
        const_cast<T&>(v).Describe(writer);  // Describe only reads here
        return std::move(writer.out);
    }
    static Result<> FromJson(T& v, const Json& j, FieldContext& ctx) {
        if (!j.is_object()) return Fail("expected an object, got " + std::string(j.type_name()));
        T read = v;
        detail::RecordFromJson reader(j, ctx);
        read.Describe(reader);
        if (!reader.error.empty()) return Fail(reader.error);
        if (reader.matched != j.size()) {
            detail::RecordFieldNames known;
            read.Describe(known);
            for (const auto& [key, value] : j.items())
                if (std::find(known.names.begin(), known.names.end(), key) == known.names.end())
                    return Fail("no field named \"" + key + "\"");
        }
        v = std::move(read);
        return {};
    }
    static void Remap(T& v, const Remapper& m) {
        detail::RecordRemap remap(m);
        v.Describe(remap);
    }
};

}  // namespace pw
