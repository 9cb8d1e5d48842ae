#!/usr/bin/env bash
# End to end: the whole app as a player meets it, with real X input. The first launch accepts
# the policy, waits out the splash, picks the free black finish, opens and lights the lighter,
# goes back (no rate-us dialog on a first run) and quits from the start screen with Escape.
# The second launch on the same data folder earns 100 coins with two rewarded adverts, buys
# the brass finish, lights it, and on the way back rates the app five stars, which opens the
# store page. Each move between screens must show in the log as that one move; interstitials
# may show on any move once the first launch's grace is over, and are closed as they come.
# Adverts run shorter than shipped (a copy of the assets), so the run is quick.
# Usage: app_flow.sh LIGHTER OUTDIR
app=$1
out=$2/app_flow
rm -rf "$out" && mkdir -p "$out"
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/common.sh"

assets="$out/assets"
mkdir -p "$assets"
cp -r "$here/../../assets/." "$assets/"
sed -i 's/"rewardedSeconds": [0-9.]*/"rewardedSeconds": 1/; s/"interstitialCloseSeconds": [0-9.]*/"interstitialCloseSeconds": 0.5/
  s/"loadSeconds": [0-9.]*/"loadSeconds": 0.3/' "$assets/config/ads.json"

fail() { echo "FAIL: $*"; exit 1; }
click() { xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" click 1; sleep "${3:-0.4}"; }
back_key() { xdotool key --window "$wid" Escape; }
shot() { import -window "$wid" "$out/$1.png"; }
count() { grep -c -- "$1" "$log" || true; }

# Waits (up to 20 s) until the log holds PATTERN at least N times: wait_for N PATTERN.
wait_for() {
  local n=$1 pattern=$2
  for _ in $(seq 200); do
    [ "$(count "$pattern")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "waited in vain for \"$pattern\" ($n times) in $log"
}

# After a tap or key that moves between screens: waits for the move in the log, which must be
# the one move FROM -> TO, lets the transition end and closes an interstitial if one came up.
# Escape is the advert's while it is on screen, and closes it once it may be closed.
move='screen: [A-Za-z]* -> '
interstitial='ads: the .*[Ii]nterstitial.* on screen'
dismissed='ads: the .*[Ii]nterstitial.* \(closed at its end\|skipped\)'
moves=0
closed_interstitials=0
moved() {  # moved FROM TO
  moves=$((moves + 1))
  for _ in $(seq 50); do
    [ "$(count "$move")" -ge "$moves" ] && break
    sleep 0.1
  done
  sleep 0.45
  local seen
  seen=$(grep -o -- "${move}[A-Za-z]*" "$log" | tail -n +"$moves" | paste -sd, || true)
  [ "$seen" = "screen: $1 -> $2" ] || fail "one move from $1 to $2 expected; the log has \"${seen:-none}\""
  [ "$(count "$interstitial")" -gt "$closed_interstitials" ] || return 0
  closed_interstitials=$((closed_interstitials + 1))
  for _ in $(seq 40); do
    [ "$(count "$dismissed")" -ge "$closed_interstitials" ] && break
    back_key
    sleep 0.25
  done
  wait_for "$closed_interstitials" "$dismissed"
  sleep 0.2
}

# The colour of the window's pixel at a canvas point, as "R G B" (0 to 255).
pixel() {
  import -window "$wid" "$out/probe.png"
  convert "$out/probe.png" -format "%[fx:int(255*p{$(px "$1"),$(py "$2")}.r)] %[fx:int(255*p{$(px "$1"),$(py "$2")}.g)] %[fx:int(255*p{$(px "$1"),$(py "$2")}.b)]" info:
}
# Waits (up to 10 s) until the pixel at a canvas point is the accent orange of a main button:
# the way to tell that the splash has lifted, which logs nothing.
wait_accent() {  # wait_accent X Y WHAT
  for _ in $(seq 40); do
    read -r r g b <<<"$(pixel "$1" "$2")"
    [ "$r" -gt 220 ] && [ "$g" -gt 120 ] && [ "$g" -lt 190 ] && [ "$b" -lt 90 ] && return 0
    sleep 0.25
  done
  fail "$3: the pixel at ($1,$2) is ($r,$g,$b), not the accent orange"
}
# Fails unless the pixel at a canvas point is dimmed, as a modal's backdrop leaves it.
expect_dimmed() {  # expect_dimmed X Y WHAT
  read -r r g b <<<"$(pixel "$1" "$2")"
  [ "$r" -lt 120 ] || fail "$3: the pixel at ($1,$2) is ($r,$g,$b), not dimmed"
}
# The player's back: the round button or the Escape key.
back_button() { click 110 110 0; moved "$1" "$2"; }
back() { back_key; moved "$1" "$2"; }

# Escape on the start screen: the app must end by itself, with exit code 0.
quit_from_start() {
  back_key
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "Escape on the start screen did not end the app within 5 s"
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" = 0 ] || fail "the app ended with exit code $rc after Escape on the start screen"
}

# Values of the dump at exit: the selected finish, the balance, and lock button "choose_skin"
# number $2's numLock (a button's keys come in order: "id", "nameObject", "numLock").
skin_in() { grep -o '"chooseLighterSkin": [0-9-]*' "$1" | head -1 | grep -o '[0-9-]*$'; }
coins_in() { grep -o '"coin": [0-9-]*' "$1" | head -1 | grep -o '[0-9-]*$'; }
lock_of() {
  awk -v id="$2" '/"id":/ { cur = $2 + 0; card = 0 } /"nameObject": "choose_skin"/ { card = 1 }
    /"numLock":/ && card && cur == id { gsub(/[^0-9]/, "", $2); print $2; exit }' "$1"
}

open_and_light() {
  # Slowly left over the lid, holding at the end, then a quick stroke down the wheel.
  drag 0.03 320 870 300 870 280 870 260 870 240 870 220 870 200 870 180 870 160 870 140 870 120 870 100 870 \
    80 870 60 870 40 870 40 870 40 870 40 870 40 870 40 870 40 870
  sleep 0.5
  drag 0.02 545 790 545 820 545 850 545 880 545 910 545 940 545 970 545 1000
  sleep 0.6
}

# Two rewarded adverts from the start screen's coins button, 50 coins each.
earn_coins_twice() {
  local n
  for n in 1 2; do
    wait_for "$n" "rewarded 'fake-rewarded-unit' loaded"
    click 880 110                      # the coins button offers an advert
    [ "$n" = 1 ] && shot 2_01_coins_offer
    click 755 1210 0                   # Yes
    wait_for "$n" "rewarded 'fake-rewarded-unit' earned its reward"
    click 860 110 0                    # its close control
    wait_for "$n" "rewarded 'fake-rewarded-unit' closed at its end"
  done
}

# ---- first launch: a fresh data folder
log="$out/first.log"
start_app "$log" --assets "$assets" --no-links --dump "$out/first.json"
wait_for 1 "first frame after"
sleep 0.3
shot 1_01_policy
click 234 1110                         # the switch: Continue takes the hint's place
wait_accent 540 1380 "the policy panel's Continue button"
click 540 1380 0
sleep 0.2
shot 1_02_splash
wait_accent 540 1350 "the start screen's play button, once the splash lifts"
shot 1_03_start
click 540 1350 0
moved startScreen chooseScreen
wait_accent 540 1520 "the chooser's Light it button"
click 412 415                          # black, free
shot 1_04_chooser_black
click 540 1520 0
moved chooseScreen lighterScreen
shot 1_05_lighter
open_and_light
shot 1_06_lit
read -r r g b <<<"$(pixel 320 640)"
if [ "$r" -le 230 ] || [ "$g" -le 200 ]; then fail "no flame over the open lighter: the pixel at (320,640) is ($r,$g,$b)"; fi
back lighterScreen chooseScreen
shot 1_07_back_no_rate_us
wait_accent 540 1520 "the chooser after the first run's lighter (a rate-us dialog over it?)"
back_button chooseScreen startScreen
wait_accent 540 1350 "the start screen, back from the chooser"
quit_from_start
[ "$(skin_in "$out/first.json")" = 1 ] || fail "the black finish was not the chosen one at exit"
grep -q '"name": "policyPanel"' "$out/first.json" && fail "the policy panel is still there at exit"
grep -q '"rate_us"' "$data/analytics.jsonl" 2>/dev/null && fail "the first run recorded a rate-us event"
echo "first launch: policy accepted, black finish lit, no rate-us dialog, Escape quit with 0"

# ---- second launch on the same data folder
log="$out/second.log"
closed_interstitials=0
moves=0
start_app "$log" --assets "$assets" --no-links --dump "$out/second.json"
wait_accent 540 1350 "the start screen on the second launch (no policy panel before it)"
shot 2_00_start
earn_coins_twice
click 540 1350 0
moved startScreen chooseScreen
wait_accent 540 1520 "the chooser's Light it button"
click 667 415                          # brass: 100 coins, bought through the popup
shot 2_02_buy_brass
click 755 1210                         # Yes
click 540 1520 0
moved chooseScreen lighterScreen
shot 2_03_lighter_brass
back lighterScreen chooseScreen
shot 2_04_rate_us
expect_dimmed 540 1520 "the chooser under the rate-us dialog"
click 876 930                          # the fifth star brings the Rate button
click 760 1260                         # Rate
shot 2_05_rated
wait_for 1 "url: opened https://store.example/apps/details?id=com.kelpmor.lighter"
grep -q '"rate_us".*"confirm".*5' "$data/analytics.jsonl" ||
  fail "no rate_us confirm event with 5 stars in analytics.jsonl: $(cat "$data/analytics.jsonl" 2>&1)"
wait_accent 540 1520 "the chooser once the rate-us dialog closed"
back chooseScreen startScreen
wait_accent 540 1350 "the start screen, back from the chooser"
quit_from_start
dump="$out/second.json"
[ "$(skin_in "$dump")" = 2 ] || fail "the lighter's finish at exit is $(skin_in "$dump"), not brass (2)"
[ "$(lock_of "$dump" 2)" = 0 ] || fail "the brass finish is still locked"
[ "$(coins_in "$dump")" = 0 ] || fail "the balance is $(coins_in "$dump"), not 0 after earning 100 and spending it"
grep -q '"name": "policyPanel"' "$dump" && fail "the policy panel came back on the second launch"
echo "second launch: 100 coins from two adverts bought the brass, rated five stars, Escape quit with 0"
echo "interstitials closed on the way: $(grep -c "$dismissed" "$out/first.log" || true) on the first launch, $(count "$dismissed") on the second"
