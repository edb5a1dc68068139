// The map-wide settings with their defaults.
#include <utils/mapproperties.h>

CMapProperties::CMapProperties() : m_strConfigurationState("active"), m_eMapDirection(EMapDirection::UNKNOWN) {}

CMapProperties::CMapProperties(const CMapProperties& other) = default;

CMapProperties& CMapProperties::operator=(const CMapProperties& other) = default;

CMapProperties::~CMapProperties() = default;
