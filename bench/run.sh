#!/usr/bin/env bash
# Benchmarks, in a release build of their own (build-bench/). Every figure is the median of several
# runs; every comparison is a ratio of figures taken in the same run.
#   bench/run.sh              everything, the other calculators included (installed here first)
#   bench/run.sh --no-others  without the other calculators
# ROUNDS=n sets the number of start-up rounds (default 15; one more warm-up round is not counted).
# KEY_ROUNDS=n sets the number of key latency rounds of 40 keys (default 5, plus a warm-up round).
# BASE_QWERL=/path/to/qwerl adds another build of the program to the start-up rounds, interleaved
# with this one, and prints the median of the per-round differences (this build less that one).
# The results also go to build-bench/bench-results.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/xwindows.sh
source "$top/bench/xwindows.sh"
build=$top/build-bench
rounds=${ROUNDS:-15}
base_qwerl=${BASE_QWERL:-}
others=1
for arg in "$@"; do
    case "$arg" in
        --no-others) others=0 ;;
        *) echo "unknown argument $arg" >&2; exit 2 ;;
    esac
done

"$top/scripts/setup.sh" "$build" "$top/scripts/deps-build.txt" "$top/scripts/deps-bench.txt" -- \
    -DCMAKE_BUILD_TYPE=Release -DQWERL_BENCHMARKS=ON >/dev/null
results=$build/bench-results.txt
exec > >(tee "$results")

median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 == 0) print "nan"; else printf "%.2f", a / b}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
verdict() { awk -v v="$1" -v limit="$2" -v op="$3" 'BEGIN {ok = (op == "<=") ? v <= limit : v >= limit; print ok ? "met" : "MISSED"}'; }

echo "# Qwerl benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $(uname -r)"
echo "# commit $(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo unknown)"

# ---- Google Benchmark targets -------------------------------------------------------------------
# The window benchmarks print their peak memory per case as a counter; the ratios come from the
# medians of one run of the binary.
reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
echo
echo "== tape engine (bench/tape_engine_bench)"
"$build/bench/tape_engine_bench" "${reps[@]}" 2>/dev/null | grep -E '_median|^Benchmark|^-' || true
echo
echo "== tape window, offscreen (bench/tape_window_bench)"
json=$build/tape_window_bench.json
QT_QPA_PLATFORM=offscreen "$build/bench/tape_window_bench" "${reps[@]}" \
    --benchmark_out="$json" --benchmark_out_format=json 2>/dev/null | grep -E '_median|^Benchmark|^-' || true
python3 - "$json" <<'EOF'
import json, sys
runs = {r["run_name"]: r for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("aggregate_name") == "median"}
def ms(name):
    r = runs[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
    return r["real_time"] * scale
def find(prefix):
    return next(n for n in runs if n.startswith(prefix))
try:
    keys = runs[find("BM_KeysThroughWindow")]
    repaint = ms(find("BM_KeyToRepaintedDisplay"))
    print(f"key through the tape window's key handler, 1000-row tape: {keys['items_per_second']:.0f} keys/s, "
          f"{1000.0 / keys['items_per_second']:.3f} ms per key")
    print(f"key event to repainted display, 1000-row tape: {repaint:.3f} ms (target under 1 ms: "
          f"{'met' if repaint < 1 else 'MISSED'})")
    w1, w2 = ms(find("BM_PasteThroughWindow/1")), ms(find("BM_PasteThroughWindow/2"))
    e1, e2 = ms(find("BM_PasteEngineAlone/1")), ms(find("BM_PasteEngineAlone/2"))
    def peak(n):
        r = runs[find(n)]
        return f"peak {r.get('peak_rss_MiB', float('nan')):.1f} MiB, {r.get('peak_rise_MiB', float('nan')):.1f} MiB above the start"
    print(f"paste 1 MB through the window: {w1:.1f} ms, {peak('BM_PasteThroughWindow/1')}")
    print(f"paste 2 MB through the window: {w2:.1f} ms, {peak('BM_PasteThroughWindow/2')}")
    print(f"engine alone, same characters: 1 MB {e1:.1f} ms, {peak('BM_PasteEngineAlone/1')}")
    print(f"                               2 MB {e2:.1f} ms, {peak('BM_PasteEngineAlone/2')}")
    print(f"paste 2 MB / 1 MB = {w2 / w1:.2f} (target at most 2.2: {'met' if w2 / w1 <= 2.2 else 'MISSED'})")
    print(f"paste 2 MB window / engine alone = {w2 / e2:.2f} (target at most 3: {'met' if w2 / e2 <= 3 else 'MISSED'})")
except (KeyError, StopIteration) as missing:
    print(f"window benchmark figures incomplete: {missing}")
EOF
# Peak memory of one paste alone: each case once more, in a process of its own.
for case in BM_PasteThroughWindow/1 BM_PasteThroughWindow/2 BM_PasteEngineAlone/1 BM_PasteEngineAlone/2; do
    QT_QPA_PLATFORM=offscreen "$build/bench/tape_window_bench" --benchmark_filter="^$case\$" \
        --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
r = json.load(sys.stdin)["benchmarks"][0]
print("%s in a process of its own: peak resident memory %.1f MiB" % (sys.argv[1], r["peak_rss_MiB"]))' "$case"
done

# ---- an X server of our own and one D-Bus session for every program ---------------------------
# No window manager: top-level windows are children of the root window, where the timer sees them.
display=$(free_display 90 140)
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
dbus_pid=""
qwerl_pid=""
floor_pid=""
cleanup() {
    [ -n "$qwerl_pid" ] && kill "$qwerl_pid" 2>/dev/null
    [ -n "$floor_pid" ] && kill "$floor_pid" 2>/dev/null
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/dbus.address" 4>"$work/dbus.pid"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/dbus.address")
dbus_pid=$(head -n1 "$work/dbus.pid")
export DBUS_SESSION_BUS_ADDRESS

timer=$build/bench/startup/startuptime
floor=$build/bench/startup/floorwindow
qwerl=$build/qwerl

# Each program has a home of its own, kept from round to round as a user's would be:
# env $(home_of NAME) command...
home_of() {
    local home=$work/home-$1
    mkdir -p "$home/.config" "$home/.cache" "$home/.local/share"
    echo "HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share"
}

declare -A programs=(
    [floor-empty]="Floor empty|$floor"
    [floor-button]="Floor button|$floor button"
    [qwerl]="Qwerl Demo|$qwerl"
)
order=(floor-empty floor-button qwerl)
if [ -n "$base_qwerl" ]; then
    [ -x "$base_qwerl" ] || { echo "BASE_QWERL: $base_qwerl is not an executable" >&2; exit 2; }
    programs[base]="Qwerl Demo|$base_qwerl"
    order+=(base)
fi
current=(speedcrunch kcalc galculator gnome-calculator qalculate-gtk)
if [ "$others" = 1 ]; then
    echo
    echo "== installing the other calculators for comparison (never dependencies of the suite)"
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            galculator speedcrunch kcalc gnome-calculator qalculate-gtk grpn x11-apps >/dev/null 2>&1 \
            || echo "(some could not be installed)"
    fi
    for name in "${current[@]}" grpn xcalc; do
        if command -v "$name" >/dev/null; then
            programs[$name]="*|$(command -v "$name")"
            order+=("$name")
        else
            echo "$name: not installed, left out"
        fi
    done
fi

echo
echo "== start-up under Xvfb, exec to window mapped and to first paint finished (last XDamage report"
echo "   before 300 ms of quiet), peak resident memory then; median of $rounds interleaved rounds"
for round in $(seq 0 "$rounds"); do
    for name in "${order[@]}"; do
        IFS='|' read -r title command <<<"${programs[$name]}"
        # shellcheck disable=SC2046,SC2086
        if line=$(env $(home_of "$name") "$timer" "$title" 300 15000 $command 2>/dev/null); then
            if [ "$round" -gt 0 ]; then
                echo "$line" >>"$work/$name.times"
                echo "$round $line" >>"$work/$name.rounds"
            fi
        fi
        sleep 0.2
    done
done
printf '%-18s %12s %12s %10s\n' program "mapped ms" "painted ms" "peak MiB"
for name in "${order[@]}"; do
    if [ ! -s "$work/$name.times" ]; then
        printf '%-18s %12s\n' "$name" "failed"
        continue
    fi
    mapped=$(cut -d' ' -f1 "$work/$name.times" | median)
    painted=$(cut -d' ' -f2 "$work/$name.times" | median)
    rss=$(cut -d' ' -f3 "$work/$name.times" | median)
    printf '%-18s %12s %12s %10s\n' "$name" "$mapped" "$painted" "$(mib "$rss")"
    declare "mapped_${name//-/_}=$mapped" "painted_${name//-/_}=$painted" "rss_${name//-/_}=$rss"
done
if [ -n "$base_qwerl" ]; then
    # Rounds where both started, joined by round number: round, then mapped, painted, memory of each.
    join <(sort -k1,1 "$work/qwerl.rounds" 2>/dev/null) <(sort -k1,1 "$work/base.rounds" 2>/dev/null) >"$work/paired" || true
    pairs=$(wc -l <"$work/paired")
    d_mapped=$(awk '{print $2 - $5}' "$work/paired" | median)
    d_painted=$(awk '{print $3 - $6}' "$work/paired" | median)
    echo "qwerl less base ($base_qwerl), median of $pairs paired rounds: mapped $d_mapped ms" \
         "($(verdict "$d_mapped" 1 '<=')), painted $d_painted ms ($(verdict "$d_painted" 1 '<=')), target at most +1 ms"
fi
r_mapped=$(ratio "${mapped_qwerl:-0}" "${mapped_floor_button:-0}")
r_painted=$(ratio "${painted_qwerl:-0}" "${painted_floor_button:-0}")
echo "qwerl / labelled-button floor: mapped $r_mapped ($(verdict "$r_mapped" 1.3 '<=')," \
     "target at most 1.3), painted $r_painted ($(verdict "$r_painted" 1.3 '<='), target at most 1.3)"
if [ "$others" = 1 ]; then
    fastest=""
    fastest_name=""
    for name in "${current[@]}"; do
        var="painted_${name//-/_}"
        [ -n "${!var:-}" ] || continue
        if [ -z "$fastest" ] || awk -v a="${!var}" -v b="$fastest" 'BEGIN {exit !(a < b)}'; then
            fastest=${!var}
            fastest_name=$name
        fi
    done
    for name in "${order[@]:3}"; do
        [ "$name" = base ] && continue
        var="painted_${name//-/_}"
        rvar="rss_${name//-/_}"
        [ -n "${!var:-}" ] || continue
        echo "$name / qwerl: painted $(ratio "${!var}" "${painted_qwerl:-0}"), peak memory $(ratio "${!rvar}" "${rss_qwerl:-0}")"
    done
    if [ -n "$fastest" ]; then
        r=$(ratio "$fastest" "${painted_qwerl:-0}")
        echo "fastest current-toolkit calculator painted: $fastest_name, $fastest ms; it / qwerl = $r" \
             "($(verdict "$r" 2.5 '>='), target at least 2.5)"
    fi
fi

# ---- the suite in use: "Tape" painted, every window open, a full tape -------------------------
# Everything is done from outside, as a user would: clicks and keys through xdotool, the clipboard
# through xclip, memory from /proc.
config=$work/home-suite/.config/qwerl
mkdir -p "$config"
printf '[Options]\r\nTapeLength=1000\r\nPasteAddWhere=2\r\nPasteAddWhat=0\r\n' >"$config/ROLLSUM.INI"
# 1200 numbers, one a line, carriage return and line feed: more than the tape keeps.
awk 'BEGIN {for (i = 1; i <= 1200; i++) printf "%d.%02d\r\n", 1000 + (i * 37) % 9000, i % 100}' >"$work/numbers.txt"

# The launcher's buttons, in twips: Tape, Rpn, Drag n Drop (their centres).
tape_button=(2677 2887)
rpn_button=(1537 2887)
dragdrop_button=(4357 2887)

echo
echo "== the suite in use (median of $rounds runs)"
: >"$work/tape.times"
: >"$work/suite.rss"
: >"$work/suite-start.rss"
for round in $(seq 0 "$rounds"); do
    # shellcheck disable=SC2046
    env $(home_of suite) "$qwerl" >/dev/null 2>&1 &
    qwerl_pid=$!
    launcher=$(wait_window "Qwerl Demo") || { echo "the launcher did not appear"; break; }
    sleep 0.5
    # "Tape": from the click (xdotool's exec included) to the tape window painted.
    if line=$("$timer" "Tape Calculator" 300 15000 xdotool windowraise "$launcher" mousemove --window "$launcher" \
            $(((tape_button[0] + 7) / 15)) $(((tape_button[1] + 7) / 15)) click 1 2>/dev/null); then
        [ "$round" -gt 0 ] && echo "$line" >>"$work/tape.times"
    fi
    tape=$(wait_window "Tape Calculator") || { echo "the tape window did not appear"; break; }
    click "$launcher" "${rpn_button[@]}"
    click "$launcher" "${dragdrop_button[@]}"
    sleep 0.3
    xclip -selection clipboard -i "$work/numbers.txt"
    xdotool windowraise "$tape" windowfocus --sync "$tape"
    sleep 0.1
    xdotool key --clearmodifiers ctrl+v
    # Copy puts the tape on the clipboard; reading it back waits until the paste has ended.
    xdotool key --clearmodifiers ctrl+c
    rows=0
    for _ in $(seq 50); do
        # Tape rows carry a tab between number and mark; the pasted numbers do not.
        rows=$(timeout 2 xclip -selection clipboard -o 2>/dev/null | grep -c $'\t' || true)
        [ "$rows" -ge 1000 ] && break
        sleep 0.1
    done
    shown=()
    for title in "Qwerl Demo" "About" "Tape Calculator" "RPN Calculator" "Drag and Drop Calculator"; do
        [ -n "$(window_of "$title")" ] && shown+=("$title")
    done
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$qwerl_pid/status")
    if [ "$round" -gt 0 ]; then
        echo "$hwm" >>"$work/suite.rss"
    else
        echo "suite: windows shown: $(IFS=,; echo "${shown[*]}"); $rows tape rows copied after the paste"
    fi
    kill "$qwerl_pid" 2>/dev/null
    wait "$qwerl_pid" 2>/dev/null || true
    qwerl_pid=""
done
if [ -s "$work/tape.times" ]; then
    echo "\"Tape\" clicked to the tape window mapped $(cut -d' ' -f1 "$work/tape.times" | median) ms," \
         "painted $(cut -d' ' -f2 "$work/tape.times" | median) ms"
fi
if [ -s "$work/suite.rss" ]; then
    suite=$(median <"$work/suite.rss")
    echo "peak memory, every window open and a full 1000-row tape: $(mib "$suite") MiB;" \
         "labelled-button floor $(mib "${rss_floor_button:-0}") MiB, empty floor $(mib "${rss_floor_empty:-0}") MiB;" \
         "suite / button floor = $(ratio "$suite" "${rss_floor_button:-0}")"
fi

# ---- key latency: digits typed from outside, each timed to the window's first repaint ---------
# The floor, the tape and the RPN calculator stay open side by side, as a user's would; every round
# types 40 digits into each of them in turn (the probe raises the window and gives it the focus).
# Each key starts from a window at rest: 350 ms without a repaint, longer than the tape keypad's
# 300 ms pressed look.
key_rounds=${KEY_ROUNDS:-5}
keylatency=$build/bench/latency/keylatency
# percentile P: the nearest-rank percentile of the numbers on standard input.
percentile() { sort -n | awk -v p="$1" '{a[NR]=$1} END {if (NR == 0) print "nan"; else {i = int(NR * p / 100 + 0.999999); if (i < 1) i = 1; printf "%.2f\n", a[i]}}'; }
echo
echo "== key latency under Xvfb: a digit sent with XTest to the window's first XDamage report;"
echo "   median and 90th percentile of $key_rounds interleaved rounds of 40 keys (one warm-up round not counted)"
# shellcheck disable=SC2046
env $(home_of keys-floor) "$build/bench/latency/floorlineedit" >/dev/null 2>&1 &
floor_pid=$!
# shellcheck disable=SC2046
env $(home_of keys) "$qwerl" >/dev/null 2>&1 &
qwerl_pid=$!
key_windows=("Floor line edit" "Tape Calculator" "RPN Calculator")
key_names=(floor tape rpn)
declare -A key_median key_p90
if launcher=$(wait_window "Qwerl Demo") && wait_window "Floor line edit" >/dev/null; then
    sleep 0.5
    click "$launcher" "${tape_button[@]}"
    click "$launcher" "${rpn_button[@]}"
    wait_window "Tape Calculator" >/dev/null && wait_window "RPN Calculator" >/dev/null
    for round in $(seq 0 "$key_rounds"); do
        for i in "${!key_windows[@]}"; do
            if [ "$round" -gt 0 ]; then
                "$keylatency" "${key_windows[$i]}" 40 350 >>"$work/keys-${key_names[$i]}.ms" || true
            else
                "$keylatency" "${key_windows[$i]}" 10 350 >/dev/null || true
            fi
        done
    done
    printf '%-18s %10s %10s %8s\n' window "median ms" "p90 ms" timeouts
    for i in "${!key_windows[@]}"; do
        file=$work/keys-${key_names[$i]}.ms
        touch "$file"
        med=$(grep -v timeout "$file" | percentile 50)
        p90=$(grep -v timeout "$file" | percentile 90)
        printf '%-18s %10s %10s %8s\n' "${key_windows[$i]}" "$med" "$p90" "$(grep -c timeout "$file" || true)"
        key_median[${key_names[$i]}]=$med
        key_p90[${key_names[$i]}]=$p90
    done
    r_tape=$(ratio "${key_median[tape]}" "${key_median[floor]}")
    echo "tape calculator / line-edit floor: median $r_tape ($(verdict "$r_tape" 1.0 '<='), target at most 1.0)," \
         "90th percentile $(ratio "${key_p90[tape]}" "${key_p90[floor]}")"
    echo "RPN calculator / line-edit floor: median $(ratio "${key_median[rpn]}" "${key_median[floor]}")," \
         "90th percentile $(ratio "${key_p90[rpn]}" "${key_p90[floor]}")"
else
    echo "the floor or the launcher did not appear"
fi
kill "$qwerl_pid" "$floor_pid" 2>/dev/null
wait "$qwerl_pid" "$floor_pid" 2>/dev/null || true
qwerl_pid=""
floor_pid=""
echo
echo "results written to $results"
