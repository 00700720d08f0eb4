#!/usr/bin/env bash
# Save and Load played on the demo through the list of saves, the autosave written when the
# window closes continued after a restart, and the player's slot left as it was saved: every field
# of the game, every backpack and equipment slot and the page come back exactly as they were.
#   run.sh DRIVER DEMO_FOLDER
set -eu
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cp -R "$2/." "$work/game/"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

# The whole state as the driver reads it, between two echo lines naming it.
state() {
  echo "echo state $1"
  for field in LineOffset ScriptCursor EncounterRepeats ResumeIndex GoldFound ChestFound \
    RubiesFound InEncounter ResumeModule EncounterName ChoicesActive Module GameStarted; do
    echo "get frmCMain.$field"
  done
  for control in STD P1 P2 P3 P4 P5; do echo "get frmFField1.$control.Caption"; done
  echo "get frmFField1.Portret.Picture"
  local item="ID Count Slot Cost Level Mass Type MaxTough Tough TownLevel SpellType ManaCost
    SpellEff SpellVal Health Magic Speed Name Image Options Attribute"
  for slot in $(seq 0 100); do
    for field in $item; do echo "get frmFStat1.Backpack[$slot].$field"; done
  done
  for slot in $(seq 0 36); do
    for field in $item; do echo "get frmFStat1.EquipmentItems[$slot].$field"; done
  done
  echo "echo end"
}

# The lines of the state named Name in Report.
section() {
  sed -n "/^state $2\$/,/^end\$/p" "$1" | sed 1d
}

{
  echo start
  echo "get frmCMain.SaveFile"
  echo "click frmFMenu1.MLStart"
    # The witch's question pays 4, the guard sends the heroine off, the forest offers 5 gold.
  echo "draw 4"
  echo "key 51"
  echo "key 50"
  echo "draw 2 5"
  echo "key 49"
  echo "key 50"
  echo "key 27"
  echo "click frmFMenu1.MLSave"
  echo "click frmFSlots1.Slot1"
  echo "get frmFField1.PH.Caption"
  state saved
  echo "draw 20"
  echo "key 49"
  echo "key 49"
  echo "key 27"
  echo "click frmFMenu1.MLLoad"
  echo "click frmFSlots1.Slot1"
  echo "get frmFField1.PH.Caption"
  state loaded
  echo "key 49"
  echo "key 49"
  state closed
  echo "close frmCMain"
} > "$work/first.txt"
{
  echo start
  echo "get frmFMenu1.MLContinue.Enabled"
  echo "get frmFMenu1.Selected"
  echo "click frmFMenu1.MLContinue"
  state restarted
  echo "key 27"
  echo "click frmFMenu1.MLLoad"
  echo "click frmFSlots1.Slot1"
  state slot
} > "$work/second.txt"

(cd "$work/game" && "$driver" "$work/first.txt" > "$work/first.report" 2>/dev/null)
(cd "$work/game" && "$driver" "$work/second.txt" > "$work/second.report" 2>/dev/null)

fail=0
expect() {
  if ! grep -qxF "$2" "$1"; then
    echo "missing in $(basename "$1"): $2" >&2
    fail=1
  fi
}
expect "$work/first.report" 'frmCMain.SaveFile = ""'
expect "$work/first.report" 'frmFField1.PH.Caption = "Игра сохранена"'
expect "$work/first.report" 'frmFStat1.Backpack[0].Count = 9'
expect "$work/first.report" 'frmFField1.PH.Caption = ""'
expect "$work/second.report" 'frmFMenu1.MLContinue.Enabled = true'
expect "$work/second.report" 'frmFMenu1.Selected = 2'
diff -u <(section "$work/first.report" saved) <(section "$work/first.report" loaded) || fail=1
diff -u <(section "$work/first.report" closed) <(section "$work/second.report" restarted) || fail=1
diff -u <(section "$work/first.report" saved) <(section "$work/second.report" slot) || fail=1
if cmp -s <(section "$work/first.report" saved) <(section "$work/first.report" closed); then
  echo "the game did not move on between the save and the close" >&2
  fail=1
fi
if grep -E '^(error|message|ignored|get:|click:)' "$work/first.report" "$work/second.report"; then
  fail=1
fi
exit $fail
