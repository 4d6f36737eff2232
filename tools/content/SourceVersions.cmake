# Writes OUT, the header tools/content/SourceVersions.h: a digest of the sources of each part of
# zintora-content whose output is stamped, so that a change of a part's code makes its stamps
# stale and nothing else's. Run by the build whenever a source of the tool changes; the header is
# rewritten only when a digest changes.
#   cmake -DSOURCE_DIR=tools/content -DOUT=.../SourceVersions.h -DSETTINGS="compiler and flags" -P SourceVersions.cmake
#
# The painter's digest covers every source of the folder but those listed here, which cannot
# change a logo: a new file counts for the painter until it is listed.
set(not_painter main.cpp Catalogue.cpp BrandNames.cpp BrandNames.h WellKnownMarks.inc WellKnownNearMarks.inc Looks.cpp Looks.h Documents.cpp Documents.h Flags.cpp Flags.h Sounds.cpp Sounds.h
                Sheets.cpp Sheets.h Stamps.cpp Stamps.h Digest.cpp Digest.h AppIcon.cpp AppIcon.h)
set(canvas Canvas.cpp Canvas.h)
set(sheets Sheets.cpp Sheets.h ${canvas})
set(sounds Sounds.cpp Sounds.h)

file(GLOB all RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT all)
set(painter ${all})
list(REMOVE_ITEM painter ${not_painter})

function(digest_of var)
  set(text "")
  foreach(name ${ARGN})
    file(SHA256 ${SOURCE_DIR}/${name} hash)
    string(APPEND text "${name} ${hash}\n")
  endforeach()
  string(SHA256 result "${text}")
  set(${var} ${result} PARENT_SCOPE)
endfunction()

digest_of(painter_digest ${painter})
digest_of(canvas_digest ${canvas})
digest_of(sheets_digest ${sheets})
digest_of(sounds_digest ${sounds})
string(SHA256 settings_digest "${SETTINGS}")

set(header "// Made by SourceVersions.cmake: digests of the sources of zintora-content's stamped parts.
#pragma once
namespace content {
inline constexpr const char* kPainterSources = \"${painter_digest}\";
inline constexpr const char* kCanvasSources = \"${canvas_digest}\";
inline constexpr const char* kSheetsSources = \"${sheets_digest}\";
inline constexpr const char* kSoundsSources = \"${sounds_digest}\";
inline constexpr const char* kBuildSettings = \"${settings_digest}\";
}  // namespace content
")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL header)
  file(WRITE ${OUT} "${header}")
endif()
