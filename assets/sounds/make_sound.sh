#!/usr/bin/env bash
# make_sound.sh NAME OUT.mp3 — synthesises one of the game's sounds with sox and encodes it with lame.
# Effects are short (well under 1.5 s), trimmed, normalised to -3 dBFS (headroom for the encoder,
# so never clipped) and faded out; the music is a 32 s loop whose every note has died away by the
# loop point, so it repeats without a click.
set -euo pipefail

name="$1"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
RATE=44100
shopt -s inherit_errexit

# Quiet unless something fails; repeatable noise, so every build makes the same sounds.
sox() { command sox -V1 -R "$@"; }

# new_file: prints a fresh temporary wav name (parts are made in subshells, so no shared counter).
new_file() { mktemp -p "$work" XXXXXXXX.wav; }

# synth SECONDS TONE... [-- EFFECTS...]: one mono part; several TONEs sound together.
synth() {
    local seconds="$1"; shift
    local tones=() effects=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do tones+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    effects=("$@")
    local f; f="$(new_file)"
    # Count the generators: each starts with a wave type.
    local voices=0
    for s in "${tones[@]}"; do
        case "$s" in sine|square|triangle|sawtooth|trapezium|exp|whitenoise|pinknoise|brownnoise|noise|pluck|tpdfnoise) voices=$((voices + 1));; esac
    done
    sox -r "$RATE" -c "$voices" -n -c 1 "$f" synth "$seconds" "${tones[@]}" remix - "${effects[@]}"
    echo "$f"
}

# at SECONDS FILE: the part delayed by SECONDS.
at() { local f; f="$(new_file)"; sox "$2" "$f" pad "$1" 0; echo "$f"; }

# mix FILE...: the parts played together.
mix() {
    local f; f="$(new_file)"
    # Fixed input scaling, so that a mix is as loud whatever the number of parts, without clipping.
    local args=()
    for part in "$@"; do args+=(-v 0.45 "$part"); done
    if [ $# -eq 1 ]; then cp "$1" "$f"; else sox -m "${args[@]}" "$f"; fi
    echo "$f"
}

# finish_effect FILE: trim the silence at both ends, fade the edges, normalise to -3 dBFS and encode a
# mono effect. The 60 ms of silence added at the end lets mp3 decoders flush the last frame.
finish_effect() {
    local f; f="$(new_file)"
    sox "$1" "$f" silence 1 0.002 -60d reverse silence 1 0.01 -60d reverse fade 0.003 reverse fade 0.03 reverse gain -n -3 pad 0 0.06
    lame --quiet -m m -b 96 --resample 44.1 "$f" "$out"
}

# clink FREQ LENGTH: a small metal ring (inharmonic partials, fast decay).
clink() {
    synth "$2" sine "$1" sine "$(awk "BEGIN{print $1*2.76}")" sine "$(awk "BEGIN{print $1*5.4}")" -- fade 0 "$2" "$(awk "BEGIN{print $2*0.95}")" gain -4
}

# bell FREQ LENGTH: a rounder chime.
bell() {
    synth "$2" sine "$1" sine "$(awk "BEGIN{print $1*2}")" sine "$(awk "BEGIN{print $1*3.01}")" -- fade 0.002 "$2" "$(awk "BEGIN{print $2*0.97}")" gain -6
}

# note SEMITONES_FROM_A4 -> frequency
freq() { awk "BEGIN{printf \"%.2f\", 440*2^($1/12)}"; }

# pluck SEMITONES LENGTH: a plucked string that dies away to silence by its end.
pluck() { synth "$2" pluck "$(freq "$1")" -- fade 0.004 "$2" "$(awk "BEGIN{print $2*0.8}")"; }

case "$name" in
PA_ChainSnd.mp3)
    finish_effect "$(mix "$(clink 2200 0.22)" "$(at 0.05 "$(clink 2750 0.22)")" "$(at 0.11 "$(clink 3300 0.26)")" \
        "$(synth 0.06 whitenoise -- highpass 3000 fade 0 0.06 0.05 gain -18)")"
    ;;
PA_ChainBlastSnd.mp3)
    finish_effect "$(mix "$(synth 0.6 brownnoise -- lowpass 900 fade 0.005 0.6 0.5 gain 2)" \
        "$(clink 1900 0.3)" "$(at 0.04 "$(clink 2600 0.3)")" "$(at 0.09 "$(clink 3100 0.35)")" \
        "$(synth 0.25 sine 110:45 -- fade 0 0.25 0.2)")"
    ;;
PA_BoxBreakSnd.mp3)
    finish_effect "$(mix "$(synth 0.07 whitenoise -- bandpass 1400 700 fade 0 0.07 0.06 gain 6)" \
        "$(at 0.06 "$(synth 0.12 whitenoise -- bandpass 900 500 fade 0 0.12 0.1 gain 6)")" \
        "$(synth 0.18 sine 140:70 -- fade 0 0.18 0.15)" "$(at 0.05 "$(synth 0.1 square 260 -- lowpass 900 fade 0 0.1 0.09 gain -10)")")"
    ;;
PA_BallonPopSnd.mp3)
    finish_effect "$(mix "$(synth 0.09 whitenoise -- highpass 700 fade 0 0.09 0.085 gain 3)" \
        "$(synth 0.12 sine 700:180 -- fade 0 0.12 0.1 gain -4)")"
    ;;
JugBreakSnd.mp3)
    finish_effect "$(mix "$(synth 0.5 whitenoise -- highpass 2500 fade 0 0.5 0.45 gain -2)" \
        "$(clink 3100 0.4)" "$(at 0.03 "$(clink 4300 0.35)")" "$(at 0.08 "$(clink 3700 0.3)")" \
        "$(synth 0.12 sine 220:90 -- fade 0 0.12 0.1)")"
    ;;
PA_GrassSnd.mp3)
    finish_effect "$(synth 0.45 pinknoise -- bandpass 3500 2500 tremolo 28 70 fade 0.05 0.45 0.3)"
    ;;
PA_EggCrackSnd.mp3)
    finish_effect "$(mix "$(synth 0.03 whitenoise -- highpass 1800 fade 0 0.03 0.025)" \
        "$(at 0.07 "$(synth 0.05 whitenoise -- bandpass 2500 1500 fade 0 0.05 0.045)")" \
        "$(at 0.13 "$(synth 0.03 whitenoise -- highpass 2200 fade 0 0.03 0.025 gain -4)")")"
    ;;
PA_BirdFlySnd.mp3)
    finish_effect "$(mix "$(synth 0.09 sine 2400:3600 -- fade 0.005 0.09 0.05)" "$(at 0.12 "$(synth 0.09 sine 2600:3900 -- fade 0.005 0.09 0.05)")" \
        "$(at 0.24 "$(synth 0.14 sine 3000:2200 -- fade 0.005 0.14 0.08)")" \
        "$(synth 0.7 pinknoise -- bandpass 900 700 tremolo 14 90 fade 0.05 0.7 0.3 gain -8)")"
    ;;
PA_FastWhooshSnd.mp3)
    finish_effect "$(synth 0.4 pinknoise -- highpass 600 lowpass 5000 fade q 0.18 0.4 0.2)"
    ;;
PA_FanFlySnd.mp3)
    finish_effect "$(mix "$(synth 0.9 sawtooth 85 -- lowpass 1200 tremolo 22 80 fade 0.1 0.9 0.35 gain -6)" \
        "$(synth 0.9 pinknoise -- bandpass 1800 1200 tremolo 22 60 fade 0.1 0.9 0.35 gain -6)")"
    ;;
RocketFlySnd.mp3)
    finish_effect "$(mix "$(synth 1.0 brownnoise -- lowpass 2500 fade q 0.05 1.0 0.6)" \
        "$(synth 1.0 sawtooth 160:620 -- lowpass 1500 fade 0.05 1.0 0.6 gain -12)")"
    ;;
bomb.mp3)
    finish_effect "$(mix "$(synth 1.2 brownnoise -- lowpass 500 overdrive 8 fade 0.003 1.2 1.1 gain 3)" \
        "$(synth 0.5 sine 70:30 -- fade 0 0.5 0.45 gain 2)" "$(synth 0.15 whitenoise -- lowpass 3000 fade 0 0.15 0.14 gain -3)")"
    ;;
hit5.mp3)
    finish_effect "$(mix "$(synth 0.22 sine 170:55 -- fade 0 0.22 0.2)" "$(synth 0.05 whitenoise -- lowpass 1500 fade 0 0.05 0.045 gain -3)")"
    ;;
HammerTap.mp3)
    finish_effect "$(mix "$(synth 0.12 sine 320:160 -- fade 0 0.12 0.11)" "$(synth 0.04 whitenoise -- bandpass 1500 900 fade 0 0.04 0.035 gain 3)" \
        "$(clink 1800 0.25)")"
    ;;
GoalTickSnd.mp3)
    finish_effect "$(mix "$(bell 1318.5 0.35)" "$(at 0.09 "$(bell 1760 0.5)")")"
    ;;
LevelCompSnd.mp3)
    # C5 E5 G5 then a C major chord with the octave on top.
    finish_effect "$(mix "$(pluck 3 0.5)" "$(at 0.12 "$(pluck 7 0.5)")" "$(at 0.24 "$(pluck 10 0.5)")" \
        "$(at 0.36 "$(mix "$(pluck 15 0.9)" "$(pluck 10 0.9)" "$(pluck 7 0.9)" "$(pluck 3 0.9)")")" \
        "$(at 0.36 "$(bell 1046.5 0.9)")")"
    ;;
LevelFailedSnd.mp3)
    part() { synth "$2" square "$(freq "$1")" -- lowpass 900 tremolo 6 20 fade 0.01 "$2" "$(awk "BEGIN{print $2*0.5}")" gain -6; }
    finish_effect "$(mix "$(part -2 0.3)" "$(at 0.3 "$(part -3 0.3)")" "$(at 0.6 "$(part -4 0.3)")" "$(at 0.9 "$(part -5 0.55)")")"
    ;;
PopOpenSnd.mp3)
    finish_effect "$(mix "$(synth 0.16 sine 420:980 -- fade 0.005 0.16 0.08)" "$(synth 0.16 triangle 840:1960 -- fade 0.005 0.16 0.08 gain -12)")"
    ;;
PopCloseSnd.mp3)
    finish_effect "$(mix "$(synth 0.16 sine 980:400 -- fade 0.005 0.16 0.08)" "$(synth 0.16 triangle 1960:800 -- fade 0.005 0.16 0.08 gain -12)")"
    ;;
button_common.mp3)
    finish_effect "$(mix "$(synth 0.05 sine 1100 -- fade 0 0.05 0.045)" "$(synth 0.012 whitenoise -- highpass 2000 fade 0 0.012 0.01 gain -6)")"
    ;;
correct_1.mp3)
    finish_effect "$(mix "$(pluck 7 0.35)" "$(bell 659.25 0.3)" "$(at 0.11 "$(mix "$(pluck 14 0.55)" "$(bell 987.77 0.5)")")")"
    ;;
wrong_key.mp3)
    finish_effect "$(synth 0.26 square 185 square 174 -- lowpass 1100 fade 0.005 0.26 0.08 gain -4)"
    ;;
"coin go effect.mp3")
    parts=()
    i=0
    for s in 15 19 22 27 31 34; do
        parts+=("$(at "$(awk "BEGIN{print $i*0.07}")" "$(bell "$(freq "$s")" 0.3)")")
        i=$((i + 1))
    done
    finish_effect "$(mix "${parts[@]}" "$(synth 0.6 whitenoise -- highpass 6000 tremolo 30 60 fade 0.05 0.6 0.4 gain -16)")"
    ;;
buy_dressup_coin.mp3)
    finish_effect "$(mix "$(synth 0.05 whitenoise -- bandpass 3000 1500 fade 0 0.05 0.04 gain -2)" "$(at 0.04 "$(bell 2093 0.45)")" \
        "$(at 0.11 "$(bell 2637 0.6)")" "$(at 0.11 "$(synth 0.5 whitenoise -- highpass 5000 fade 0 0.5 0.45 gain -14)")")"
    ;;
BGSound.mp3)
    # 120 beats a minute, 16 bars of two seconds: C, A minor, F, G, four times, with a bell tune
    # over the second half. Each note is cut to end silent before its bar does.
    chords=("-9 -5 -2 3" "-12 -9 -5 0" "-16 -12 -9 -4" "-14 -10 -7 -2")
    tune=(15 14 12 10 12 10 7 5 7 10 12 14 15 12 10 7 10 7 5 3 5 7 10 12 14 12 10 7 10 12 14 15)
    bars=()
    for bar in $(seq 0 15); do
        read -r r t f o <<<"${chords[$((bar % 4))]}"
        pattern=("$r" "$t" "$f" "$o" "$f" "$t" "$o" "$f")
        parts=()
        for step in 0 1 2 3 4 5 6 7; do
            start=$(awk "BEGIN{print $step*0.25}")
            len=$(awk "BEGIN{l=2-$step*0.25; if (l>0.9) l=0.9; print l}")
            parts+=("$(at "$start" "$(synth "$len" pluck "$(freq "${pattern[$step]}")" -- lowpass 2600 fade 0.004 "$len" "$(awk "BEGIN{print $len*0.85}")" gain -6)")")
        done
        for beat in 0 2; do
            len=$(awk "BEGIN{l=2-$beat*0.5; if (l>0.95) l=0.95; print l}")
            parts+=("$(at "$(awk "BEGIN{print $beat*0.5}")" "$(synth "$len" triangle "$(freq "$((r - 12))")" -- fade 0.01 "$len" "$(awk "BEGIN{print $len*0.8}")" gain -8)")")
        done
        for beat in 1 3; do
            parts+=("$(at "$(awk "BEGIN{print $beat*0.5}")" "$(synth 0.05 whitenoise -- highpass 7000 fade 0 0.05 0.045 gain -24)")")
        done
        if [ "$bar" -ge 8 ]; then
            for half in 0 1 2 3; do
                k=$(((bar - 8) * 4 + half))
                [ $((k % 2)) -eq 1 ] && [ $((bar % 2)) -eq 1 ] && continue
                parts+=("$(at "$(awk "BEGIN{print $half*0.5}")" "$(synth 0.48 sine "$(freq "${tune[$((k % 32))]}")" sine "$(freq "$((${tune[$((k % 32))]} + 12))")" -- fade 0.01 0.48 0.4 gain -16)")")
            done
        fi
        b="$(new_file)"
        args=()
        for part in "${parts[@]}"; do args+=(-v 0.5 "$part"); done
        sox -m "${args[@]}" "$b" trim 0 2
        bars+=("$b")
    done
    song="$(new_file)"
    sox "${bars[@]}" "$song" gain -n -3
    # Reverberate two copies and keep the second: its start carries the tail of the first, so the
    # loop point joins seamlessly. Fades of 10 ms at both ends keep the join smooth even where an mp3
    # decoder adds a little silence around the track.
    stereo="$(new_file)"
    sox "$song" "$song" -c 2 "$stereo" reverb 25 50 60 100 0 0 trim 32 32 fade h 0.01 32 0.01 gain -n -3
    lame --quiet -b 128 "$stereo" "$out"
    ;;
*)
    echo "make_sound.sh: no recipe for \"$name\"" >&2
    exit 1
    ;;
esac
