// In-doubt transactions: a collaboration's transaction that the server could
// not complete, kept as a list of steps, each with the business objects of
// its action and of its compensation. CRZTransactionState wraps one such
// transaction (ITransactionState), CRZTransactionStep one of its steps
// (ITransactionStep); both read and act in the transaction session whose
// name they were given. Server calls here report nothing: CORBA system
// exceptions and server errors turn into the results below, server
// exceptions (IZtServerException) reach the caller. A step's texts that
// could not be read show "<Unavailable>" (no reference, or nothing read),
// "<Error>" (a CORBA system exception) or "<Server Error>" (a server error).
#pragma once

#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cptrlist.h>
#include <afx/cstring.h>
#include <afx/ctypedptrlist.h>

#include <IdlStubsFwd.hh>

#include <cstdint>

namespace srvlink2 {

class CRZTransactionStep;

// The common base of the tree views' transaction items.
class SRVLINK2_EXPORT CRZTransaction {
public:
    explicit CRZTransaction(CString strSessionName);
    CRZTransaction(const CRZTransaction& other) = default;
    CRZTransaction& operator=(const CRZTransaction& other) = default;

    virtual int IsStep();
    virtual int IsState();
    virtual CString name();
    // Declared after the three above, so their order stays as the tools
    // expect; virtual, so that an item deleted as a CRZTransaction* is
    // destroyed whole.
    virtual ~CRZTransaction();

    CString m_strSessionName; // the transaction session the object was read in
    CString m_strLabel;
};

// One in-doubt transaction.
class SRVLINK2_EXPORT CRZTransactionState : public CRZTransaction {
public:
    // Takes over the reference; the label is "Transaction".
    CRZTransactionState(IdlStubs::ITransactionState_ptr pState, CString strSessionName);
    // A copy holds its own duplicate of the reference.
    CRZTransactionState(const CRZTransactionState& other) = default;
    CRZTransactionState& operator=(const CRZTransactionState& other) = default;
    ~CRZTransactionState() override;

    int IsState() override;

    // The transaction's name; empty without a reference or after a failure.
    CString IgetTransactionName();
    // The number of steps; -1 without a reference or after a failure.
    int IgetTotalSteps();
    // Remove or execute the transaction's next step in this session: 1 when
    // the server did it, 0 without a reference or after a failure.
    int IremoveStep();
    int IexecuteStep();
    // Empties the list (the steps it held stay the caller's), then appends a
    // new step (owned by the caller) per step of the transaction, in the
    // server's order. 1 when the whole list was read; 0 without a reference
    // or after a failure, the steps read until then staying in the list.
    int IgetTransactionSteps(CTypedPtrList<CPtrList, CRZTransactionStep*>* pSteps);

    ObjRef<IdlStubs::ITransactionState_ptr> m_pState;
};

// One step of an in-doubt transaction.
class SRVLINK2_EXPORT CRZTransactionStep : public CRZTransaction {
public:
    // Takes over the reference and reads the connector name and the
    // compensation object's name and verb.
    CRZTransactionStep(IdlStubs::ITransactionStep_ptr pStep, CString strSessionName);
    // A copy holds its own duplicate of the reference.
    CRZTransactionStep(const CRZTransactionStep& other) = default;
    CRZTransactionStep& operator=(const CRZTransactionStep& other) = default;
    ~CRZTransactionStep() override;

    int IsStep() override;
    // The compensation object's business object name (a placeholder when
    // it could not be read as a business object).
    CString name() override;

    CString GetBOName() const { return m_strBOName; }
    CString GetVerb() const { return m_strVerb; }

    // Reads the connector name into m_strConnector (or a placeholder) and returns it.
    CString IgetConnectorName();
    // The transaction's name, or a placeholder; not kept.
    CString IgetTransactionName();
    // The step's number; -1 without a reference or after a failure.
    int IgetSequenceNumber();
    // Fills m_strBOName and m_strVerb from the compensation object (or with
    // a placeholder); always 0.
    int IgetBONameVerb();

    // A business object of the step in its string form: 1 and the text, 0
    // without a reference or after a failure.
    int getBusObjActionObject(CString* pText);
    int getBusObjCompensationObjectState(CString* pText);
    int getBusObjCompensationObject(CString* pText);
    int IgetBusObjCompensationObject(CString* pText);
    // Stores a corrected action object in this session: 1 when stored, 0
    // without a reference or after a failure.
    int setBusObjActionObject(CString& strText);

    ObjRef<IdlStubs::ITransactionStep_ptr> m_pStep;
    CString m_strConnector;
    CString m_strBOName;
    CString m_strVerb;

private:
    int ReadBusinessObject(std::int32_t selector, CString* pText); // CORBA::Long is std::int32_t
};

} // namespace srvlink2
