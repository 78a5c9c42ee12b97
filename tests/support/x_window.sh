# Sourced by the tests that drive a real window under X.
# visible_window NAME [SECONDS [FILE]]: prints the id of the first visible window whose title
# matches NAME, once there is one (and FILE, when given, is not empty: the first dumped frame);
# waits up to SECONDS (default 10), then prints nothing and returns 1.
visible_window() {
    local name=$1 tries=$((${2:-10} * 10)) file=${3:-} id
    for _ in $(seq "$tries"); do
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
        if [ -n "$id" ] && { [ -z "$file" ] || [ -s "$file" ]; }; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
