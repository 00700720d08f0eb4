#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <string>

#include "widgets/FirstPaint.h"

// The process's peak resident memory so far, in KiB, as the kernel counts it (VmHWM); 0 when it
// cannot be read.
inline long PeakKilobytesSoFar() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Reports on standard output when Watched has been painted for the first time, with the peak
// memory up to then ("painted KIB"), and ends the program as soon as the paint is over: the
// work that the program starts after its first paint, and its end, count in neither.
inline void ReportFirstPaint(QWidget* watched) {
  AfterFirstPaint(watched, [] {
    std::printf("painted %ld\n", PeakKilobytesSoFar());
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}
