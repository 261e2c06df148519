# The two HTTP servers of the server benchmarks, each in a scratch directory on loopback:
# tyxasrv with one server whose every object has the same size, and nginx with one worker
# serving a file of that size at the same path. Sourced by the bench scripts; the caller
# sets work (the scratch directory) and size (object bytes), and stops what it started
# with stop_server.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# the object both servers serve: world 1.1:2, content type 1, name 1
object_path=/w00000001.00000001:00000002/t01/_00000001.txt

# need_commands <package> <command>...: exits naming the package when a command is missing
need_commands() {
    local package=$1 cmd
    shift
    for cmd in "$@"; do
        command -v "$cmd" >/dev/null || {
            echo "$cmd is missing; it comes with Debian's $package (apt-get install $package)" >&2
            exit 1
        }
    done
}

# wait_listening <port>: polls until something accepts on the port; false after 10 s
wait_listening() {
    local tries=100
    until (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# server_cfg <port>: writes $work/srv.wkx, one server on 127.0.0.1:<port>; a connection
# carries as many requests as nginx's below
server_cfg() {
    cat >"$work/srv.wkx" <<CFG
Content cnt = {
    kind = "cnt";
    mime = { type = "text/plain"; extensions = [".txt"]; };
    size = const(${size}Byte);
    cachable = 80%;
    obj_life_cycle = { birthday = const(0sec); length = const(1day); variance = 0%;
                       with_lmt = 100%; expires = [now + const(1hour)]; };
};
Server S = { kind = "S"; contents = [cnt]; pconn_use_lmt = const(1000000);
    addresses = ['127.0.0.1:$1']; };
Phase P = { name = "bench"; goal.duration = 1hour; };
schedule(P);
use(S);
CFG
}

# start_tyxasrv <program> <cpus> <port>: sets server_pid
start_tyxasrv() {
    server_cfg "$3"
    (ulimit -n "$(ulimit -Hn)" && cd "$work" &&
        exec taskset -c "$2" "$1" --config srv.wkx --log srv.log) >"$work/tyxasrv.out" 2>&1 &
    server_pid=$!
    wait_listening "$3" || {
        echo "tyxasrv does not start: $(cat "$work/tyxasrv.out")" >&2
        exit 1
    }
}

# start_nginx <cpus> <port> [origin]: one worker, no access log; sets server_pid. As an
# origin for tyxaclt it serves the one file at every path and echoes the request's X-Xact.
start_nginx() {
    local origin=
    [ "${3:-}" = origin ] && origin="location / { rewrite ^ $object_path break; add_header X-Xact \$http_x_xact; }"
    mkdir -p "$work/nginx/www$(dirname "$object_path")" "$work/nginx/tmp"
    # started as root, the worker runs as an unprivileged user that must reach the file
    chmod -R a+rX "$work"
    head -c "$size" /dev/zero | tr '\0' x >"$work/nginx/www$object_path"
    cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 16384; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    keepalive_requests 1000000;
    default_type text/plain;
    client_body_temp_path $work/nginx/tmp;
    proxy_temp_path $work/nginx/tmp;
    fastcgi_temp_path $work/nginx/tmp;
    server {
        listen 127.0.0.1:$2;
        root $work/nginx/www;
        $origin
    }
}
CONF
    (ulimit -n "$(ulimit -Hn)" && exec taskset -c "$1" nginx -p "$work/nginx" -e "$work/nginx/error.log" \
        -c "$work/nginx/nginx.conf") >"$work/nginx.out" 2>&1 &
    server_pid=$!
    wait_listening "$2" || {
        echo "nginx does not start: $(cat "$work/nginx.out" "$work/nginx/error.log" 2>&1)" >&2
        exit 1
    }
}

# stop_server: ends the server started last and waits for it
stop_server() {
    [ -n "${server_pid:-}" ] || return 0
    kill -INT "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
}
