// How a type describes itself beside its declaration, each name spelled once:
//
//   struct Spinner : Behaviour {
//     float speed = 1;
//     void Reverse();
//     static void Describe(TypeBuilder<Spinner>& t);
//   };
//   void Spinner::Describe(TypeBuilder<Spinner>& t) {
//     QUORVEL_FIELDS(t, speed);
//     QUORVEL_OPERATIONS(t, Reverse);
//   }
//
// and its folder's list registers it under its class name: QUORVEL_REGISTER(Spinner, Wobble);
//
// Where a data file's name for a type, field or operation is not the English one the code
// uses, the file keeps its name and the C++ reads as English:
//   QUORVEL_FIELD_AS(t, "rotaionAxis", rotationAxis);
//   QUORVEL_OPERATION_AS(t, "levelfaildelay", LevelFailDelay);
//   QUORVEL_REGISTER_AS("Rnd_Animation", RandomAnimationStart);
#pragma once

#include <string>
#include <type_traits>

#include "platform/core/Codecs.h"
#include "platform/core/FieldKinds.h"
#include "platform/core/Reflection.h"

namespace platform {

// Registers T under `name`: a component when it is one, a record otherwise; T::Describe, when
// T has one, adds its fields and operations.
template <typename T>
void RegisterType(const std::string& name) {
  Registry& r = Registry::Get();
  if constexpr (std::is_base_of_v<Component, T>) {
    TypeBuilder<T> t = r.AddComponent<T>(name);
    if constexpr (requires { T::Describe(t); }) T::Describe(t);
  } else {
    TypeBuilder<T> t = r.AddRecord<T>(name);
    if constexpr (requires { T::Describe(t); }) T::Describe(t);
  }
}

#define QUORVEL_PARENS ()
#define QUORVEL_EXPAND(...) QUORVEL_EXPAND3(QUORVEL_EXPAND3(QUORVEL_EXPAND3(QUORVEL_EXPAND3(__VA_ARGS__))))
#define QUORVEL_EXPAND3(...) QUORVEL_EXPAND2(QUORVEL_EXPAND2(QUORVEL_EXPAND2(QUORVEL_EXPAND2(__VA_ARGS__))))
#define QUORVEL_EXPAND2(...) QUORVEL_EXPAND1(QUORVEL_EXPAND1(QUORVEL_EXPAND1(QUORVEL_EXPAND1(__VA_ARGS__))))
#define QUORVEL_EXPAND1(...) __VA_ARGS__
// Applies what(arg, x) to every x of the list.
#define QUORVEL_EACH(what, arg, ...) __VA_OPT__(QUORVEL_EXPAND(QUORVEL_EACH_STEP(what, arg, __VA_ARGS__)))
#define QUORVEL_EACH_STEP(what, arg, first, ...) \
  what(arg, first) __VA_OPT__(QUORVEL_EACH_AGAIN QUORVEL_PARENS(what, arg, __VA_ARGS__))
#define QUORVEL_EACH_AGAIN() QUORVEL_EACH_STEP

#define QUORVEL_ONE_FIELD(t, name) t.Field(#name, &std::remove_reference_t<decltype(t)>::Type::name);
#define QUORVEL_ONE_OPERATION(t, name) t.Method(#name, &std::remove_reference_t<decltype(t)>::Type::name);
#define QUORVEL_ONE_TYPE(unused, type) ::platform::RegisterType<type>(#type);

// Fields and operations of the described type, named as in the class.
#define QUORVEL_FIELDS(t, ...) QUORVEL_EACH(QUORVEL_ONE_FIELD, t, __VA_ARGS__)
#define QUORVEL_OPERATIONS(t, ...) QUORVEL_EACH(QUORVEL_ONE_OPERATION, t, __VA_ARGS__)
// Registers each type under its class name.
#define QUORVEL_REGISTER(...) QUORVEL_EACH(QUORVEL_ONE_TYPE, _, __VA_ARGS__)
// One field, operation or type under the name data files know it by.
#define QUORVEL_FIELD_AS(t, dataName, name) t.Field(dataName, &std::remove_reference_t<decltype(t)>::Type::name)
#define QUORVEL_OPERATION_AS(t, dataName, name) t.Method(dataName, &std::remove_reference_t<decltype(t)>::Type::name)
#define QUORVEL_REGISTER_AS(dataName, type) ::platform::RegisterType<type>(dataName)

}  // namespace platform
