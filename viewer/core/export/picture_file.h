#pragma once
#include <QByteArray>
#include <optional>
#include <string>

#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/export/plot_export.h"

namespace viewer_export {

enum class PictureFormat { Png, Svg, Pdf };

// The format a file's name asks for: ".svg" and ".pdf" (in any case) for the
// vector pictures, a PNG for every other name.
PictureFormat PictureFormatFor(const std::string& path);

struct PictureFile {
  QByteArray bytes;                  // the whole file; empty when it could not be made
  std::optional<std::string> error;  // as PlotPicture's: the picture is still made
};

// The plot as RenderPlot paints it, as the bytes of a file of that format.
// The vector pictures are painted by the same calls at the resolution of
// the PNG's pixels, so one of their units is one of its pixels: an SVG of
// the PNG's size in pixels, a PDF page of that size at that resolution.
PictureFile MakePictureFile(CSolvantaDoc& doc, const PlotOptions& options, PictureFormat format);

// The resolution of the PNG's pixels (the screen's logical dots per inch, as
// an image has them).
int PictureDpi();

}  // namespace viewer_export
