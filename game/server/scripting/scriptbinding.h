// Native functions and classes made callable from scripts: one binding
// adapter per native signature, generated from the function's type, and the
// library's list of script class descriptions, which every description joins
// at load (newest first) and the VM start registers.
#pragma once

#include "scriptvm/iscriptvm.h"

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T> struct ScriptTypeTag;
template <> struct ScriptTypeTag<void> { static constexpr ScriptDataType_t value = FIELD_VOID; };
template <> struct ScriptTypeTag<float> { static constexpr ScriptDataType_t value = FIELD_FLOAT; };
template <> struct ScriptTypeTag<int> { static constexpr ScriptDataType_t value = FIELD_INTEGER; };
template <> struct ScriptTypeTag<bool> { static constexpr ScriptDataType_t value = FIELD_BOOLEAN; };
template <> struct ScriptTypeTag<const char *> { static constexpr ScriptDataType_t value = FIELD_CSTRING; };
template <> struct ScriptTypeTag<HSCRIPT> { static constexpr ScriptDataType_t value = FIELD_HSCRIPT; };
template <> struct ScriptTypeTag<Vector> { static constexpr ScriptDataType_t value = FIELD_VECTOR; };
template <> struct ScriptTypeTag<ScriptVariant_t> {
  static constexpr ScriptDataType_t value = FIELD_VARIANT;
};

template <class T> using ScriptArg_t = std::remove_cv_t<std::remove_reference_t<T>>;

// Argument conversion; a value of another kind converts as scripts expect
// (numbers between each other), anything else gives the type's zero. A null
// C string is passed on as the empty string.
template <class T> T ScriptArgument(const ScriptVariant_t &v);
template <> inline float ScriptArgument<float>(const ScriptVariant_t &v) {
  return v.m_type == FIELD_FLOAT     ? v.m_float
         : v.m_type == FIELD_INTEGER ? float(v.m_int)
         : v.m_type == FIELD_BOOLEAN ? (v.m_bool ? 1.0f : 0.0f)
                                     : 0.0f;
}
template <> inline int ScriptArgument<int>(const ScriptVariant_t &v) {
  return v.m_type == FIELD_INTEGER   ? v.m_int
         : v.m_type == FIELD_FLOAT   ? int(v.m_float)
         : v.m_type == FIELD_BOOLEAN ? (v.m_bool ? 1 : 0)
                                     : 0;
}
template <> inline bool ScriptArgument<bool>(const ScriptVariant_t &v) {
  return v.m_type == FIELD_BOOLEAN   ? v.m_bool
         : v.m_type == FIELD_INTEGER ? v.m_int != 0
         : v.m_type == FIELD_FLOAT   ? v.m_float != 0.0f
                                     : false;
}
template <> inline const char *ScriptArgument<const char *>(const ScriptVariant_t &v) {
  return v.m_type == FIELD_CSTRING && v.m_pszString ? v.m_pszString : "";
}
template <> inline HSCRIPT ScriptArgument<HSCRIPT>(const ScriptVariant_t &v) {
  return v.m_type == FIELD_HSCRIPT ? v.m_hScript : nullptr;
}
template <> inline Vector ScriptArgument<Vector>(const ScriptVariant_t &v) {
  return v.m_type == FIELD_VECTOR && v.m_pVector ? *v.m_pVector : vec3_origin;
}

template <class R> void ScriptStoreReturn(ScriptVariant_t *pReturn, R value) {
  static_assert(!std::is_same_v<R, Vector>, "vector results need storage of their own");
  *pReturn = ScriptVariant_t(value);
}

// The return and parameter types of a signature, as tags.
template <class R, class... A> void ScriptDescribe(ScriptFuncDescriptor_t &desc) {
  static_assert(sizeof...(A) <= SCRIPT_MAX_PARAMS);
  desc.m_ReturnType = ScriptTypeTag<R>::value;
  desc.m_nParams = int(sizeof...(A));
  const ScriptDataType_t types[] = {ScriptTypeTag<ScriptArg_t<A>>::value..., FIELD_VOID};
  for (size_t i = 0; i < sizeof...(A); ++i)
    desc.m_Parameters[i] = types[i];
}

template <auto Fn> struct CScriptBindingAdapter;

template <class R, class... A, R (*Fn)(A...)> struct CScriptBindingAdapter<Fn> {
  static constexpr bool kMember = false;
  using Return = R;
  static void Describe(ScriptFuncDescriptor_t &desc) { ScriptDescribe<R, A...>(desc); }
  static bool Call(void *, void *, ScriptVariant_t *pArgs, int nArgs, ScriptVariant_t *pReturn) {
    return Invoke(pArgs, nArgs, pReturn, std::index_sequence_for<A...>{});
  }
  template <size_t... I>
  static bool Invoke(ScriptVariant_t *pArgs, int nArgs, ScriptVariant_t *pReturn, std::index_sequence<I...>) {
    if (nArgs != int(sizeof...(A)))
      return false;
    if constexpr (std::is_void_v<R>) {
      Fn(ScriptArgument<ScriptArg_t<A>>(pArgs[I])...);
      if (pReturn)
        *pReturn = ScriptVariant_t();
    } else {
      if (!pReturn)
        return false;
      ScriptStoreReturn<R>(pReturn, Fn(ScriptArgument<ScriptArg_t<A>>(pArgs[I])...));
    }
    return true;
  }
};

template <class C, class R, class... A, R (C::*Fn)(A...)> struct CScriptBindingAdapter<Fn> {
  static constexpr bool kMember = true;
  using Return = R;
  static void Describe(ScriptFuncDescriptor_t &desc) { ScriptDescribe<R, A...>(desc); }
  static bool Call(void *, void *pContext, ScriptVariant_t *pArgs, int nArgs, ScriptVariant_t *pReturn) {
    return Invoke(static_cast<C *>(pContext), pArgs, nArgs, pReturn, std::index_sequence_for<A...>{});
  }
  template <size_t... I>
  static bool Invoke(C *pObject, ScriptVariant_t *pArgs, int nArgs, ScriptVariant_t *pReturn,
                     std::index_sequence<I...>) {
    if (nArgs != int(sizeof...(A)) || !pObject)
      return false;
    if constexpr (std::is_void_v<R>) {
      (pObject->*Fn)(ScriptArgument<ScriptArg_t<A>>(pArgs[I])...);
      if (pReturn)
        *pReturn = ScriptVariant_t();
    } else {
      if (!pReturn)
        return false;
      ScriptStoreReturn<R>(pReturn, (pObject->*Fn)(ScriptArgument<ScriptArg_t<A>>(pArgs[I])...));
    }
    return true;
  }
};

// A binding of a native function (or member function) under its script
// name, native name and help text.
template <auto Fn>
ScriptFunctionBinding_t ScriptBinding(const char *pszScriptName, const char *pszFunction,
                                      const char *pszDescription) {
  using Adapter = CScriptBindingAdapter<Fn>;
  ScriptFunctionBinding_t binding;
  binding.m_desc.m_pszScriptName = pszScriptName;
  binding.m_desc.m_pszFunction = pszFunction;
  binding.m_desc.m_pszDescription = pszDescription;
  Adapter::Describe(binding.m_desc);
  binding.m_pfnBinding = &Adapter::Call;
  binding.m_pFunction = nullptr; // the adapter is generated for its one function
  binding.m_flags = Adapter::kMember ? SF_MEMBER_FUNC : 0;
  return binding;
}

// The library's script class descriptions, newest first.
ScriptClassDesc_t *ScriptClassDescList();
// Links the description at the front of the list; for static registrars.
void ScriptClassDescList_Link(ScriptClassDesc_t *pDesc);

struct CScriptClassDescRegistrar {
  explicit CScriptClassDescRegistrar(ScriptClassDesc_t *pDesc) { ScriptClassDescList_Link(pDesc); }
};
