/*
 * Turns the plot into the bytes of a picture file. A PNG is made by saving the image RenderPlot
 * paints. An SVG or a PDF is made by running PaintPicture on a QSvgGenerator or a QPdfWriter that
 * writes into a QBuffer over the file's bytes. Each format's maker clears the bytes when the
 * buffer, the painter or the page setup fails. It passes the painting's error on separately, so a
 * usable picture can come with an error. PictureFormatFor picks the format from the file's name.
 */
#include "viewer/core/export/picture_file.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>

#include "viewer/core/export/clipping_device.h"
#include "viewer/resources/resource_ids.h"

namespace viewer_export {
namespace {

// The suffix must be given in lower case, because only the text's characters are lowered:
// "plot.SVG" matches ".svg".
bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

PictureFile Png(CSolvantaDoc& doc, const PlotOptions& o) {
  PictureFile file;
  const PlotPicture picture = RenderPlot(doc, o);
  file.error = picture.error;
  QBuffer device(&file.bytes);
  if (!device.open(QIODevice::WriteOnly) || !picture.image.save(&device, "PNG")) file.bytes.clear();
  return file;
}

PictureFile Svg(CSolvantaDoc& doc, const PlotOptions& o) {
  PictureFile file;
  const QSize size = PictureSize(o, QFontMetrics(QGuiApplication::font()));
  QBuffer device(&file.bytes);
  if (!device.open(QIODevice::WriteOnly)) return file;
  QSvgGenerator svg;
  svg.setOutputDevice(&device);
  svg.setResolution(PictureDpi());
  svg.setSize(size);
  // A view box equal to the size keeps one SVG unit per picture pixel.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QString::fromUtf8(display::kAppTitle));
  QPainter painter;
  if (!painter.begin(&svg)) {
    file.bytes.clear();
    return file;
  }
  {
    // The generator ignores clips, which keep the plot's lines off its labels.
    ClippingDevice clipped(painter);
    QPainter inner(&clipped);
    file.error = PaintPicture(inner, doc, o).error;
  }
  // The inner painter and the clipping device are destroyed in the block above first, so
  // everything is handed on to painter before it ends.
  if (!painter.end()) file.bytes.clear();
  return file;
}

PictureFile Pdf(CSolvantaDoc& doc, const PlotOptions& o) {
  PictureFile file;
  const int dpi = PictureDpi();
  const QSize size = PictureSize(o, QFontMetrics(QGuiApplication::font()));
  QBuffer device(&file.bytes);
  if (!device.open(QIODevice::WriteOnly)) return file;
  QPdfWriter pdf(&device);
  pdf.setResolution(dpi);
  pdf.setTitle(QString::fromUtf8(display::kAppTitle));
  pdf.setCreator(QString::fromUtf8(display::kAppTitle));
  // One page the picture's size, without margins.
  const QSizeF points(size.width() * 72.0 / dpi, size.height() * 72.0 / dpi);
  // ExactMatch keeps the size as given instead of snapping it to a nearby standard paper size.
  const QPageSize page(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
  if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point,
                                     QMarginsF(0, 0, 0, 0)))) {
    file.bytes.clear();
    return file;
  }
  QPainter painter;
  if (!painter.begin(&pdf)) {
    file.bytes.clear();
    return file;
  }
  file.error = PaintPicture(painter, doc, o).error;
  if (!painter.end()) file.bytes.clear();
  return file;
}

}  // namespace

PictureFormat PictureFormatFor(const std::string& path) {
  if (EndsWithNoCase(path, ".svg")) return PictureFormat::Svg;
  if (EndsWithNoCase(path, ".pdf")) return PictureFormat::Pdf;
  return PictureFormat::Png;
}

// Read from a 1x1 image, so no window or painter is needed.
int PictureDpi() { return QImage(1, 1, QImage::Format_RGB32).logicalDpiX(); }

PictureFile MakePictureFile(CSolvantaDoc& doc, const PlotOptions& options, PictureFormat format) {
  switch (format) {
    case PictureFormat::Svg:
      return Svg(doc, options);
    case PictureFormat::Pdf:
      return Pdf(doc, options);
    // Png breaks out of the switch, so it and any other value reach the PNG return below.
    case PictureFormat::Png:
      break;
  }
  return Png(doc, options);
}

}  // namespace viewer_export
