#pragma once
// Serialisable objects and their run-time classes: every class whose objects
// are stored as object records has a RuntimeClass (name, schema, base, maker)
// and is found by name when an archive reads its class record.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::archive {

class Archive;
class Object;

// Set in a schema to accept stored schemas other than the class's own; the
// stored one is then handed to the object's serialize as the object schema.
inline constexpr std::uint32_t versionable_schema = 0x80000000;

struct RuntimeClass {
    const char* name;
    std::uint32_t schema;                 // 0xFFFF: not serialisable
    const RuntimeClass* base;             // null for a root class
    std::unique_ptr<Object> (*create)();  // null for a class that cannot be made by name

    bool is_derived_from(const RuntimeClass& other) const;
    // The schema as stored in a class record (its low 16 bits).
    std::uint16_t stored_schema() const { return static_cast<std::uint16_t>(schema); }
};

// The base of every object that an archive writes and reads as an object record.
class Object {
public:
    virtual ~Object() = default;
    virtual const RuntimeClass& runtime_class() const = 0;
    // Writes or reads the object's own data (one function for both directions).
    virtual void serialize(Archive& archive) = 0;

    bool is_kind_of(const RuntimeClass& cls) const { return runtime_class().is_derived_from(cls); }
};

// The classes that archives can make by name. Registration is explicit (a
// module registers its classes when it starts) because a static library
// drops registrars that nothing refers to.
class ClassRegistry {
public:
    static ClassRegistry& global();

    // Adding a class twice, or another class under a name already taken, is
    // ignored for the second one.
    void add(const RuntimeClass& cls);
    const RuntimeClass* find(std::string_view name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, const RuntimeClass*, std::less<>> classes_;
};

}  // namespace platform::archive
