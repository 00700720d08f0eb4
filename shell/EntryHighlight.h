#pragma once

class CaptionLabel;
class QWidget;

// The highlight of the main menu and of the list of saves: the highlighted entry's caption purple
// where the others are dark red, and selected to screen readers.
void ShowEntryHighlighted(CaptionLabel* entry, bool highlighted);
// The focus follows the highlight onto Entry, so that a screen reader reads each entry as it is
// reached; while List is not shown it waits for List's showing.
void FocusHighlighted(const QWidget* list, QWidget* entry);
