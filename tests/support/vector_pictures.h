#pragma once
// The SVG and PDF pictures as outside programs see them: rsvg-convert and
// pdftoppm turn them into pixels, pdftotext reads a PDF's text, and the
// curve of two pictures is compared pixel by pixel.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/process_run.h"

namespace testing_support {

// Runs a tool to its end; its standard output, or an empty text with the
// reason in `error` when it failed.
inline std::string RunTool(const QString& program, const QStringList& args, std::string* error) {
  QProcess process;
  ProcessRun run;
  if (!RunToEnd(process, program, args, 120000, run) || run.exitCode != 0) {
    if (error) *error = program.toStdString() + " failed: " + run.err;
    return {};
  }
  return run.out;
}

// The SVG at path drawn by librsvg at width x height pixels.
inline QImage SvgPixels(const std::string& path, int width, int height, std::string* error = nullptr) {
  const QString png = QString::fromStdString(path + ".rsvg.png");
  RunTool(QStringLiteral("rsvg-convert"),
          {QStringLiteral("-w"), QString::number(width), QStringLiteral("-h"), QString::number(height),
           QStringLiteral("-o"), png, QString::fromStdString(path)},
          error);
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// The PDF's first page drawn by poppler at width x height pixels.
inline QImage PdfPixels(const std::string& path, int width, int height, std::string* error = nullptr) {
  const QString stem = QString::fromStdString(path + ".poppler");
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
           QStringLiteral("-scale-to-x"), QString::number(width), QStringLiteral("-scale-to-y"),
           QString::number(height), QString::fromStdString(path), stem},
          error);
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The PDF's text as pdftotext reads it, UTF-8.
inline std::string PdfText(const std::string& path, std::string* error = nullptr) {
  return RunTool(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QString::fromStdString(path), QStringLiteral("-")},
      error);
}

// Whether the file is well-formed XML with an <svg> root; the reason when not.
inline bool SvgParses(const std::string& path, std::string* error) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    *error = "cannot open " + path;
    return false;
  }
  QXmlStreamReader xml(&file);
  bool root = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && !root) {
      root = true;
      if (xml.name() != QStringLiteral("svg")) {
        *error = "the root is <" + xml.name().toString().toStdString() + ">";
        return false;
      }
    }
  }
  if (xml.hasError()) *error = xml.errorString().toStdString();
  return !xml.hasError() && root;
}

// The text content of an SVG's elements in order, entities read. Qt writes a
// text in runs of one script each: "T.," and "гр.С." are two elements.
inline std::string SvgText(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  QString text;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace()) {
      text += xml.text();
    }
  }
  return text.toStdString();
}

// A pixel where a line of colour `ink` covers more than half of a light
// background: the colour's strong channel stands out of the others by more
// than half of what the ink's own does.
inline bool Inked(QRgb pixel, QRgb ink) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  const int ir = qRed(ink), ig = qGreen(ink), ib = qBlue(ink);
  const int strong = std::max({ir, ig, ib});
  const int weak = std::min({ir, ig, ib});
  const int channel = strong == ib   ? b - std::max(r, g)
                      : strong == ig ? g - std::max(r, b)
                                     : r - std::max(g, b);
  return channel * 2 > strong - weak;
}

// The pixels of `a` inside `area` inked with `ink` that have no such pixel of
// `b` within one pixel (in either direction); empty when the lines match
// within a pixel.
inline std::vector<QPoint> UnmatchedInk(const QImage& a, const QImage& b, const QRect& area, QRgb ink) {
  std::vector<QPoint> unmatched;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!Inked(a.pixel(x, y), ink)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const QPoint p(x + dx, y + dy);
          near = b.rect().contains(p) && Inked(b.pixel(p), ink);
        }
      }
      if (!near) unmatched.push_back(QPoint(x, y));
    }
  }
  return unmatched;
}

inline int CountInk(const QImage& image, const QRect& area, QRgb ink) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += Inked(image.pixel(x, y), ink);
  return n;
}

}  // namespace testing_support
