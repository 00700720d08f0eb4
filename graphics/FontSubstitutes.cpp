#include "graphics/FontSubstitutes.h"

#include <fontconfig/fontconfig.h>

namespace {

// Accepted after the named family, so that a machine with Georgia or Tahoma draws with it. Given to
// fontconfig rather than as Qt's substitutes: Qt then takes the face from fontconfig's answer for
// the missing family, which it asks for anyway, instead of also sorting every installed face for
// the substitute's fallbacks before a single letter needs one.
constexpr char kRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>Georgia</family>
    <accept><family>PT Serif</family><family>DejaVu Serif</family></accept>
  </alias>
  <alias binding="same">
    <family>Tahoma</family>
    <accept><family>PT Sans</family><family>DejaVu Sans</family></accept>
  </alias>
</fontconfig>
)";

}  // namespace

// Once for the process: the checks install them when they first measure, in a program that may
// have installed them already.
void InstallFontSubstitutes() {
  static const bool installed = FcConfigParseAndLoadFromMemory(
      FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRules), FcTrue);
  (void)installed;
}
