// An image list whose images are found by name. Its configuration file
// lists one image a line: the image's name and its bitmap file, relative
// to the file's folder, separated by a comma.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <afx/cimagelist.h>
#include <afx/cstring.h>

#include <map>
#include <string>

namespace monitor {

class MONITORMODEL_EXPORT CNamedImageList {
public:
    CNamedImageList(int width, int height);
    ~CNamedImageList();
    CNamedImageList(const CNamedImageList&) = delete;
    CNamedImageList& operator=(const CNamedImageList&) = delete;

    // Reads folder + fileName (folder ends with a '/'). A missing file is
    // reported once and gives false; a bitmap that does not load is
    // reported and its line skipped; a line without a bitmap is skipped.
    bool LoadFromConfig(const CString& folder, const CString& fileName);
    // The index stored under name (case-sensitive), or -1.
    int Lookup(const char* name) const;
    CImageList& GetImageList() { return m_images; }

private:
    CImageList m_images;
    std::map<std::string, int> m_index;
};

} // namespace monitor
