// What the sources of Relwright's trees share: their resource library, its
// strings, the node pictures and the box that shows a repository error.
#pragma once

#include <relwrighttrees/relwrighttrees_export.h>

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>
#include <memory>

class CImageList;

namespace srvlink2 {
class CDataManager;
class CRZException;
class ZtCommsException;
} // namespace srvlink2

namespace relwright {

inline constexpr CResModule kRelwrightTreesResources("RelwrightTreesRes.dll");
using CRelwrightTreesResources = CResScopeOf<kRelwrightTreesResources>;

inline constexpr auto TreeString = ResString<kRelwrightTreesResources>;

inline constexpr auto TreeFormat = ResFormat<kRelwrightTreesResources>;

// The node pictures of both trees (16 x 15, white transparent).
std::unique_ptr<CImageList> MakeNodeImages();

// The default data manager (the current project's).
srvlink2::CDataManager* DefaultManager();

// A repository error's text in a box.
void ShowRepositoryError(const srvlink2::CRZException& e);
// A console failure's text in a box; the exception is deleted.
void ShowConsoleError(srvlink2::ZtCommsException* e);

} // namespace relwright
