#!/usr/bin/env bash
# The real program's saves under a real window manager (Openbox, on the Xvfb
# server this is started in), made as a user makes them: Calculate, F2, the
# save buttons reached by Tab, a name typed into the file dialog. The SVG is
# drawn by librsvg and compared with the PNG of the same chart; the PDF report
# is read back by poppler and holds what pik-calc prints for the same inputs.
#
# usage: saves_under_wm.sh PIK OPENBOX PICTURE_MATCH PIK_CALC VERSION  (under xvfb-run)
set -uo pipefail
pik=$1 openbox=$2 match=$3 pik_calc=$4 version=$5
source "$(dirname "$0")/under_wm.sh"
config=$(mktemp -d) out=$(mktemp -d)
export XDG_CONFIG_HOME=$config LC_ALL=C.UTF-8
# Qt's own file dialog, whatever desktop the machine runs.
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION

wm="" app=""
trap 'kill $app $wm 2>/dev/null; rm -rf "$config" "$out"' EXIT
start_openbox "$openbox"

# The dialog opens in the working folder the first time.
cd "$out" || exit 1
"$pik" &
app=$!
main=$(framed_window "PIK V2.0 Demo")
centred_on_screen "$main"
xdotool windowactivate --sync "$main" key Return F2
waveform=$(framed_window "Форма импульса тока")

# Presses $2 in the waveform window (the keys that reach and press a save
# button), types the name $3 into the dialog titled $1 and waits for the file.
save() {
    xdotool windowactivate --sync "$waveform" key $2
    local dialog
    dialog=$(framed_window "$1")
    xdotool windowactivate --sync "$dialog" key ctrl+a
    xdotool type --delay 20 "$3"
    xdotool key Return
    file_written "$out/$3"
    window_gone "$dialog"
}
# The first focus is on the chart; a dialog gives the focus back to the
# button that opened it.
save "Сохранить график" "Tab Tab Return" pulse.svg
save "Сохранить график" "Return" pulse.png
save "Сохранить отчёт" "Tab Tab Return" report.pdf

rsvg-convert --background-color=white -o "$out/drawn.png" "$out/pulse.svg" ||
    fail "librsvg cannot draw the SVG"
"$match" "$out/pulse.png" "$out/drawn.png" || fail "the SVG does not draw as the PNG"

pdfinfo "$out/report.pdf" | grep -Eq '^Pages:\s+1$' || fail "the report is not one page"
pdffonts "$out/report.pdf" | tail -n +3 | awk '{ if ($(NF - 4) != "yes") bad = 1; n++ }
    END { exit bad || n == 0 }' || fail "a font not embedded: $(pdffonts "$out/report.pdf")"
text=$(pdftotext -layout "$out/report.pdf" - | tr -s ' \n' '  ')
mapfile -t results < <(LC_ALL=C.UTF-8 "$pik_calc")
for piece in "PIK $version" "$(date +%d.%m.%Y)" "Сопротивление, Ом 0.1" "${results[@]}"; do
    [[ $text == *"$piece"* ]] || fail "\"$piece\" not in the report: $text"
done
echo "SVG drawn as the PNG; the report holds ${results[*]}"
