# Shared by the screenshot scripts: photograph the desktop program under a virtual X server.
#   take_screenshot BUILD_FOLDER ORVANE_HOME OUT.png SECONDS
take_screenshot() {
    local build="$1" home="$2" out="$3" seconds="$4"
    ORVANE_HOME="$home" ORVANE_SPLASH_MS=500 xvfb-run -a -s '-screen 0 1280x800x24' bash -c "
        '$build/orvane' &
        pid=\$!
        sleep $seconds
        import -window root '$out'
        kill \$pid
        wait \$pid 2>/dev/null || true
    "
    echo "wrote $out"
}
