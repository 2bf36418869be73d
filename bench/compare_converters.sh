#!/bin/sh
# Compares the converters of two builds byte for byte on a varied log (bench/varied_log.py), to a
# file and through "-o -", with and without the summary and CALL.frq beside it.
#   bench/compare_converters.sh OLD_FOLDER NEW_FOLDER [QSO_LINES]
# The ADIF header's CREATED_TIMESTAMP is the time of the run: left out of the comparison.
set -eu
old=$1 new=$2 lines=${3:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/euhfc-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/log" "$work/sum"
python3 "$here/varied_log.py" "$work/log/VARIED.log" "$lines"
cp "$work/log/VARIED.log" "$work/sum/VARIED.log"
printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nCallsign: DL1ABC\r\nClass   : SO-CW-LP\r\n---\r\n' >"$work/sum/VARIED.sum"
# A frequency for some QSO lines: the sequential pass.
mkdir "$work/frq"
python3 "$here/varied_log.py" "$work/frq/SIDE.log" 20000
awk 'NR > 8 && NR % 3 == 0 && length($0) >= 41 && substr($0, 1, 1) != " " {
       call = substr($0, 30, 12); sub(/ +$/, "", call)
       printf "%s %s %s 14%06d\r\n", substr($0, 1, 11), substr($0, 23, 5), call, NR
     }' "$work/frq/SIDE.log" >"$work/frq/SIDE.frq"
status=0
for folder in log sum frq; do
  name=VARIED
  [ "$folder" = frq ] && name=SIDE
  for kind in dat adif cabrillo; do
    for form in file stdout; do
      for build in old new; do
        dir=$old
        [ "$build" = new ] && dir=$new
        out="$work/$folder/$build.$kind.$form"
        if [ "$form" = file ]; then
          (cd "$work/$folder" && "$dir/euhfc-export-$kind" -o "$out" "$name" 2>"$out.err")
        else
          (cd "$work/$folder" && "$dir/euhfc-export-$kind" -o - "$name" >"$out" 2>"$out.err")
        fi
        sed -i 's/<CREATED_TIMESTAMP:[0-9]*>[0-9 ]*//' "$out"
        sed -i "s|$work/$folder/$build|OUT|" "$out.err"
      done
      if cmp "$work/$folder/old.$kind.$form" "$work/$folder/new.$kind.$form" &&
        cmp "$work/$folder/old.$kind.$form.err" "$work/$folder/new.$kind.$form.err"; then
        echo "same: $folder $kind $form ($(wc -c <"$work/$folder/new.$kind.$form") bytes)"
      else
        echo "DIFFERENT: $folder $kind $form"
        status=1
      fi
    done
  done
done
exit $status
