// Readers for the server's records that carry a length or a count beside
// the text or list it describes: the failed-event business object
// (ReturnBusObjOfEventDef: a length in characters and the wide text) and
// the failed-event key values (FailedEventDef: a count of the pairs to
// show). The length or count is the server's word only: these readers use
// at most what actually arrived, and a negative value as nothing.
#pragma once

#include <idlorb/idlorb_export.h>

#include <IdlStubs.hh>

#include <cstddef>
#include <string>
#include <vector>

namespace idlorb {

// How many of received items a count asks for: count clamped to [0, received].
IDLORB_EXPORT std::size_t countWithin(CORBA::Long count, std::size_t received) noexcept;

// The first length UTF-16 units of a wide text from the wire (null: empty),
// never more units than the text holds.
IDLORB_EXPORT std::u16string countedText(const CORBA::WChar* text, CORBA::Long length);

// The business object of an event: its string form as UTF-16, within the
// record's length and the text received.
IDLORB_EXPORT std::u16string busObjText(const IdlStubs::ReturnBusObjOfEventDef& record);

// The key values an event record asks to show: pairs 0 to keyValueCount - 1
// of keyValues, never past the pairs received.
IDLORB_EXPORT std::vector<const IdlStubs::NameValue*> shownKeyValues(const IdlStubs::FailedEventDef& record);

} // namespace idlorb
