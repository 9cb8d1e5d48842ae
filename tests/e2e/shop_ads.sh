#!/usr/bin/env bash
# End to end: the shop with real X mouse input over the stand-in ad networks. Coins are too few
# for the brass finish, so an advert is watched for coins instead, then another, and the brass
# is bought; an advert-locked finish is skipped once (nothing opens) and then watched to its end
# (it opens); a restart with the primary network failing shows the secondary's banner and
# interstitial once the first launch's grace is over. The adverts run shorter than shipped (a copy of the assets), so the run is quick.
# Usage: shop_ads.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"

assets="$out/shop_assets"
rm -rf "$assets" && mkdir -p "$assets"
cp -r "$(dirname "$0")/../../assets/." "$assets/"
sed -i 's/"rewardedSeconds": [0-9.]*/"rewardedSeconds": 2/; s/"interstitialCloseSeconds": [0-9.]*/"interstitialCloseSeconds": 1/' \
  "$assets/config/ads.json"

click() { xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" click 1; sleep "${3:-0.6}"; }
shot() { import -window "$wid" "$out/shop_$1.png"; }
yes() { click 755 1210; }             # the popup's Yes
close_rewarded() { click 860 110; }   # the rewarded advert's Skip, then Close
# Values of the dump: the lock button "finish" number $2's numLock, and the balance.
lock_of() {  # a button's keys come in order: "id", then "nameObject", then "numLock"
  awk -v id="$2" '/"id":/ { cur = $2 + 0; finish = 0 } /"nameObject": "finish"/ { finish = 1 }
    /"numLock":/ && finish && cur == id { gsub(/[^0-9]/, "", $2); print $2; exit }' "$1"
}
coins_in() { grep -o '"coin": [0-9-]*' "$1" | head -1 | grep -o '[0-9-]*$'; }
fail() { echo "$*"; exit 1; }

# Waits (up to 30 s) until the app's log holds PATTERN at least N times: wait_for N PATTERN.
wait_for() {
  local n=$1 pattern=$2
  for _ in $(seq 300); do
    [ "$(grep -c -- "$pattern" "$log" || true)" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "waited in vain for \"$pattern\" ($n times) in $log"
}
loaded="rewarded 'fake-rewarded-unit' loaded"
shown="rewarded 'fake-rewarded-unit' on screen"
earned="earned its reward"

log="$out/shop_first.log"
start_app "$log" --assets "$assets" --scene shop --dump "$out/shop_first.json"
wait_for 1 "banner shows"
wait_for 1 "$loaded"
shot 1_start
click 870 615                          # brass: 100 coins, none held
shot 2_not_enough
yes
wait_for 1 "$shown"
shot 3_rewarded
wait_for 1 "$earned"
close_rewarded                         # 50 coins
wait_for 2 "$loaded"
click 790 235                          # another advert for coins
yes
wait_for 2 "$earned"
close_rewarded                         # 100 coins
click 870 615                          # brass again: now the purchase itself
shot 4_buy
yes
shot 5_bought
wait_for 3 "$loaded"
click 210 985                          # engraved: an advert opens it
yes
wait_for 3 "$shown"
close_rewarded                         # skipped at once: nothing
wait_for 1 "skipped"
wait_for 4 "$loaded"
click 210 985
yes
wait_for 3 "$earned"
close_rewarded                         # watched to its end: open
sleep 0.5
shot 6_opened
stop_app
dump="$out/shop_first.json"
[ "$(coins_in "$dump")" = 0 ] || fail "the balance is $(coins_in "$dump"), not 0 after earning 100 and spending it"
[ "$(lock_of "$dump" 2)" = 0 ] || fail "the brass finish was not bought"
[ "$(lock_of "$dump" 3)" = 0 ] || fail "the engraved finish did not open after a watched advert"
[ "$(lock_of "$dump" 5)" = 1 ] || fail "the carbon finish opened without an advert"
echo "bought the brass with advert coins, skipped once, opened the engraved finish"

# The primary network failing: the secondary's banner, and its interstitial once the first
# launch's 20 s without interstitials are over (the first run spent most of them paused).
log="$out/shop_nofill.log"
start_app "$log" --assets "$assets" --scene shop --ads nofill
wait_for 1 "secondary network's banner shows"
wait_for 1 "'Android_Interstitial' loaded"
shot 7_secondary_banner
click 540 1680                          # too early: nothing shows
sleep 1
[ "$(grep -c "' on screen" "$log" || true)" = 0 ] || fail "an interstitial showed within the first launch's grace"
sleep 18
for _ in $(seq 15); do                  # once the grace is over the secondary's shows
  click 540 1680 1
  grep -q "'Android_Interstitial' on screen" "$log" && break
done
wait_for 1 "'Android_Interstitial' on screen"
sleep 0.3
shot 8_secondary_interstitial
sleep 1.5
click 984 114                           # its close control
stop_app
grep -q "secondary network's banner shows" "$log" || fail "no secondary banner with the primary failing"
grep -q "primary network's banner shows" "$log" && fail "the primary banner showed with no fill"
[ "$(grep -c "Android_Interstitial' on screen" "$log")" = 1 ] || fail "not one secondary interstitial"
echo "the secondary network's banner and interstitial stood in for the primary's"
