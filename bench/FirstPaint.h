#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <cstdio>

#include "widgets/FirstPaint.h"

// Reports on standard output when Watched has been painted for the first time, and ends the
// program as soon as the paint is over.
inline void ReportFirstPaint(QWidget* watched) {
  AfterFirstPaint(watched, [] {
    std::printf("painted\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}
