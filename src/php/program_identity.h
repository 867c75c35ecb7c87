#pragma once
// Who made the gallery: the program's home page and contact, written into generated pages, scripts and the
// style sheet and shown in the about window.

namespace lumadrin {

inline constexpr const char* kProgramName = "Lumadrin";
inline constexpr const char* kHomePageUrl = "http://www.lumadrin.cz";
inline constexpr const char* kHomePageHost = "www.lumadrin.cz";
inline constexpr const char* kContactAddress = "lumadrin@lumadrin.cz";

// The system identifier of the HTML 4.01 Transitional DTD, named in every page's DOCTYPE.
inline constexpr const char* kHtml401LooseDtdUrl = "http://www.w3.org/TR/html4/loose.dtd";

}  // namespace lumadrin
