// CObject, the root of the framework's classes, and CRuntimeClass, the
// run-time class record behind IsKindOf, dynamic creation and serialization.
#pragma once

#include <platform/platform_export.h>
#include <win/wintypes.h>

class CObject;
class CArchive;
class CDumpContext;

// Opaque iteration position of lists and maps.
struct AfxPositionTag;
using POSITION = AfxPositionTag*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))

// Schema flag: objects of older schemas are still loaded (see GetObjectSchema).
#define VERSIONABLE_SCHEMA (0x80000000u)
// Schema of a class that cannot be serialized.
#define AFX_NO_SCHEMA (0xFFFFu)

struct PLATFORM_EXPORT CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                        // AFX_NO_SCHEMA when not serializable
    CObject* (*m_pfnCreateObject)();       // null when not dynamically creatable
    CRuntimeClass* (*m_pfnGetBaseClass)(); // null for CObject

    // A new object of this class, or null when the class is not creatable.
    CObject* CreateObject() const;
    // True when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    BOOL IsSerializable() const { return m_wSchema != AFX_NO_SCHEMA; }

    // The registered class of that name, or null.
    static CRuntimeClass* FromName(const char* lpszClassName);
    // A new object of the registered class of that name, or null.
    static CObject* CreateObject(const char* lpszClassName);

    // Archive form of a class: schema, name length and name.
    void Store(CArchive& ar) const;
    // Reads that form; null when no class of that name is registered.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a run-time class by name for the lifetime of its library.
struct PLATFORM_EXPORT AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
    ~AFX_CLASSINIT();
    AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
    AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
    CRuntimeClass* m_pClass;
};

class PLATFORM_EXPORT CObject {
public:
    static CRuntimeClass classCObject;
    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    // Writes or reads the object's data; CObject has none.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// Reads an object of pClass (or derived) from an archive; used by DECLARE_SERIAL.
PLATFORM_EXPORT CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClass);
// pObject when it is of class pClass (or derived), otherwise null.
PLATFORM_EXPORT CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject);

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())
#define DYNAMIC_DOWNCAST(class_name, object)                                                                           \
    (static_cast<class_name*>(::AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// Declarations inside a class body. The static run-time class member takes
// the visibility of its class, so an exported class exports it.
#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    static CRuntimeClass* GetThisClass();                                                                              \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                                      \
    [[maybe_unused]] friend CArchive& operator>>(CArchive& ar, class_name*& pOb)                                       \
    {                                                                                                                  \
        pOb = static_cast<class_name*>(::AfxReadObject(ar, RUNTIME_CLASS(class_name)));                                \
        return ar;                                                                                                     \
    }

// Definitions in one source file, in the namespace of the class.
#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                       \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), (wSchema),       \
                                                   (pfnNew), &base_class_name::GetThisClass};                          \
    CRuntimeClass* class_name::GetThisClass()                                                                          \
    {                                                                                                                  \
        return &class_name::class##class_name;                                                                         \
    }                                                                                                                  \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return &class_name::class##class_name;                                                                         \
    }                                                                                                                  \
    static const AFX_CLASSINIT afxClassInit_##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_NO_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_NO_SCHEMA, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                         \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), &class_name::CreateObject)
