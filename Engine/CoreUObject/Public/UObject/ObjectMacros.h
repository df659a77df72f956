#pragma once

#include "CoreTypes.h"

// The reflection markers and the flags of the object system.
//
// UCLASS, USTRUCT, UENUM, UINTERFACE, UFUNCTION, UPROPERTY, UPARAM, UMETA and UDELEGATE expand
// to nothing: the header tool (Engine/Programs/HeaderTool) reads them from the header and
// writes the registration code. GENERATED_BODY() expands to the declarations that the tool
// wrote for that very line into the header's "Foo.generated.h", which Foo.h includes as its
// last include.

class UObject;
class UClass;
class UScriptStruct;
class UEnum;
class UFunction;
class FFrame;
class FObjectInitializer;

namespace QWReflection
{
	struct FClassDesc;
	struct FStructDesc;
}

#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UFUNCTION(...)
#define UPROPERTY(...)
#define UPARAM(...)
#define UMETA(...)
#define UDELEGATE(...)

#define QW_BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define QW_BODY_MACRO_COMBINE(A, B, C, D) QW_BODY_MACRO_COMBINE_INNER(A, B, C, D)

#define GENERATED_BODY(...) QW_BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_BODY_LEGACY(...) GENERATED_BODY()
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_UINTERFACE_BODY(...) GENERATED_BODY()
#define GENERATED_IINTERFACE_BODY(...) GENERATED_BODY()

// The enumeration of a reflected enum type, made by the header tool's registration.
template <typename TEnum>
UEnum* StaticEnum();

// Flags of an object.
enum EObjectFlags : uint32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	// Destruction has begun (ConditionalBeginDestroy ran BeginDestroy).
	RF_BeginDestroyed = 0x00008000,
	// FinishDestroy ran; the object is freed by the next CollectGarbage.
	RF_FinishDestroyed = 0x00010000,
};
inline EObjectFlags operator|(EObjectFlags A, EObjectFlags B) { return static_cast<EObjectFlags>(static_cast<uint32>(A) | static_cast<uint32>(B)); }
inline EObjectFlags operator&(EObjectFlags A, EObjectFlags B) { return static_cast<EObjectFlags>(static_cast<uint32>(A) & static_cast<uint32>(B)); }
inline EObjectFlags operator~(EObjectFlags A) { return static_cast<EObjectFlags>(~static_cast<uint32>(A)); }
inline EObjectFlags& operator|=(EObjectFlags& A, EObjectFlags B) { A = A | B; return A; }
inline EObjectFlags& operator&=(EObjectFlags& A, EObjectFlags B) { A = A & B; return A; }

// Flags that the object system keeps beside the object flags.
enum class EInternalObjectFlags : uint32
{
	None = 0,
	// In the root set: never freed by CollectGarbage. A flag, not a count.
	RootSet = 1u << 0,
	// Marked reachable during a pending reachability pass (MarkAsReachable).
	ReachabilityFlag = 1u << 1,
	// Made by the engine itself (packages, class default objects, the engine object);
	// left out of the live and rooted object counts.
	Native = 1u << 2,
};
inline EInternalObjectFlags operator|(EInternalObjectFlags A, EInternalObjectFlags B) { return static_cast<EInternalObjectFlags>(static_cast<uint32>(A) | static_cast<uint32>(B)); }
inline EInternalObjectFlags operator&(EInternalObjectFlags A, EInternalObjectFlags B) { return static_cast<EInternalObjectFlags>(static_cast<uint32>(A) & static_cast<uint32>(B)); }
inline EInternalObjectFlags operator~(EInternalObjectFlags A) { return static_cast<EInternalObjectFlags>(~static_cast<uint32>(A)); }

// Flags of a reflected class. Values agree with the header tool.
enum EClassFlags : uint32
{
	CLASS_None = 0x00000000u,
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_MatchedSerializers = 0x00000020u,
	CLASS_Native = 0x00000080u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_Const = 0x00010000u,
	// Declared with the MinimalAPI specifier.
	CLASS_MinimalAPI = 0x00080000u,
	// Declared with the module's API macro.
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	// Declares or inherits a dynamic multicast delegate property, whose bindings belong
	// to each instance. Computed when the class is built.
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	CLASS_Deprecated = 0x02000000u,

	// The flags a class passes on to the classes derived from it.
	CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_NotPlaceable
		| CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced,
};
inline EClassFlags operator|(EClassFlags A, EClassFlags B) { return static_cast<EClassFlags>(static_cast<uint32>(A) | static_cast<uint32>(B)); }
inline EClassFlags operator&(EClassFlags A, EClassFlags B) { return static_cast<EClassFlags>(static_cast<uint32>(A) & static_cast<uint32>(B)); }

// Flags of a reflected function. Values agree with the header tool.
enum EFunctionFlags : uint32
{
	FUNC_None = 0x00000000u,
	FUNC_Final = 0x00000001u,
	FUNC_Exec = 0x00000200u,
	FUNC_Native = 0x00000400u,
	FUNC_Event = 0x00000800u,
	FUNC_Static = 0x00002000u,
	FUNC_MulticastDelegate = 0x00010000u,
	FUNC_Public = 0x00020000u,
	FUNC_Private = 0x00040000u,
	FUNC_Protected = 0x00080000u,
	FUNC_Delegate = 0x00100000u,
	FUNC_HasOutParms = 0x00400000u,
	FUNC_HasDefaults = 0x00800000u,
	FUNC_BlueprintCallable = 0x04000000u,
	FUNC_BlueprintEvent = 0x08000000u,
	FUNC_BlueprintPure = 0x10000000u,
	FUNC_Const = 0x40000000u,
};
inline EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B) { return static_cast<EFunctionFlags>(static_cast<uint32>(A) | static_cast<uint32>(B)); }
inline EFunctionFlags operator&(EFunctionFlags A, EFunctionFlags B) { return static_cast<EFunctionFlags>(static_cast<uint32>(A) & static_cast<uint32>(B)); }

// Flags of a reflected property or parameter. Values agree with the header tool.
using EPropertyFlags = uint64;
constexpr EPropertyFlags CPF_None = 0;
constexpr EPropertyFlags CPF_Edit = 0x0000000000000001ull;
constexpr EPropertyFlags CPF_ConstParm = 0x0000000000000002ull;
constexpr EPropertyFlags CPF_BlueprintVisible = 0x0000000000000004ull;
constexpr EPropertyFlags CPF_BlueprintReadOnly = 0x0000000000000010ull;
constexpr EPropertyFlags CPF_Parm = 0x0000000000000080ull;
constexpr EPropertyFlags CPF_OutParm = 0x0000000000000100ull;
constexpr EPropertyFlags CPF_ReturnParm = 0x0000000000000400ull;
constexpr EPropertyFlags CPF_Transient = 0x0000000000002000ull;
constexpr EPropertyFlags CPF_Config = 0x0000000000004000ull;
constexpr EPropertyFlags CPF_DisableEditOnInstance = 0x0000000000010000ull;
constexpr EPropertyFlags CPF_EditConst = 0x0000000000020000ull;
constexpr EPropertyFlags CPF_BlueprintCallable = 0x0000000000100000ull;
constexpr EPropertyFlags CPF_DisableEditOnTemplate = 0x0000000000800000ull;
constexpr EPropertyFlags CPF_SaveGame = 0x0000000001000000ull;
constexpr EPropertyFlags CPF_ReferenceParm = 0x0000000008000000ull;
constexpr EPropertyFlags CPF_BlueprintAssignable = 0x0000000010000000ull;
constexpr EPropertyFlags CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull;
constexpr EPropertyFlags CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull;
constexpr EPropertyFlags CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull;
