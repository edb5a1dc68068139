// The map-wide settings with their defaults.
#include <utils/mapproperties.h>

#if SUITE_EARLIER_GENERATION
CMapProperties::CMapProperties() = default;
#else
CMapProperties::CMapProperties() : m_strConfigurationState("active"), m_eMapDirection(EMapDirection::UNKNOWN) {}
#endif

CMapProperties::CMapProperties(const CMapProperties& other) = default;

CMapProperties& CMapProperties::operator=(const CMapProperties& other) = default;

CMapProperties::~CMapProperties() = default;
