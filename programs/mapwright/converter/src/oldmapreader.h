// Reading a map file of the first format ("1.0.0"): a NativeMap root with
// its variables and operations as flat elements, before the map carried a
// server diagram and GUI sections.
//
//   <NativeMap FormatVersion="1.0.0" Name="Order" Version="1.0.0" Direction="1">
//     <Description>text</Description>
//     <Variable Role="In|Out|Tmp" Name="Src" Type="AppOrder" Index="0">
//       <Attr Name="count" Type="int"/>            (temporaries only)
//     </Variable>
//     <Operation Kind="Copy|SetValue|Custom" Order="1" Dst="Dst.Id" DstType="String">
//       <Source Path="Src.Id" Type="String"/>
//       <Value>NEW</Value>                         (SetValue only)
//       <Code>java text</Code>                     (Custom only)
//       <Comment>text</Comment>
//     </Operation>
//   </NativeMap>
#pragma once

#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>

#include <string>
#include <string_view>

struct COldMap {
    CMapProperties props;
    CBusObjs vars;
    COperations ops;
    CUserMsgs msgs;
};

// Fills map from the text of a "1.0.0" map file. False with *pError saying
// why when the text is no such file or holds something this reader does not
// know (an unknown role or kind, a missing name).
bool ReadOldMap(std::string_view text, COldMap& map, std::string* pError);
// The current map document of a map read by ReadOldMap (its operations put
// in their order of execution, its server diagram generated), saved to
// pszOutput with its document type. False when the file cannot be written.
bool WriteCurrentMap(COldMap& map, const char* pszOutput);
