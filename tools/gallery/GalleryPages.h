#pragma once
// The gallery's pages after the first ("Elements"), in tab order, one line each:
//   PAGE(Name, "Tab label")
// A page lives at Gallery/Pages/Name with its tab at Gallery/Tabs/Name, and is built
// by `void BuildNamePage(engine::SceneObject& page)` in tools/gallery/NamePage.cpp
// The page node spans the area below the tabs (lay it out from its top-left) and is
// built switched off: its components wake, already wired, when its tab is first chosen.
#define NUV_GALLERY_PAGES(PAGE) \
    PAGE(Widgets, "Widgets")    \
    PAGE(Effects, "Efeitos")    \
    // end of the page list

namespace engine {
class SceneObject;
}

namespace gallery {

struct GalleryPage {
    const char* name;
    const char* label;
    void (*build)(engine::SceneObject& page);
};

#define NUV_GALLERY_DECLARE_PAGE(Name, label) void Build##Name##Page(engine::SceneObject& page);
NUV_GALLERY_PAGES(NUV_GALLERY_DECLARE_PAGE)
#undef NUV_GALLERY_DECLARE_PAGE

#define NUV_GALLERY_PAGE_ENTRY(Name, label) GalleryPage{#Name, label, &Build##Name##Page},
inline constexpr GalleryPage EXTRA_PAGES[] = {NUV_GALLERY_PAGES(NUV_GALLERY_PAGE_ENTRY)};
#undef NUV_GALLERY_PAGE_ENTRY

}  // namespace gallery
