#pragma once

#include <sys/resource.h>
#include <QCoreApplication>
#include <QWidget>

#include <cstdio>

#include "widgets/FirstPaint.h"

// The process's peak resident memory so far, in KiB, as the kernel counts it; 0 when it cannot be
// read.
inline long PeakKilobytesSoFar() {
  rusage usage{};
  return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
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
