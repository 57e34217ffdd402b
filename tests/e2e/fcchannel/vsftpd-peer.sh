#!/bin/sh
# vsftpd-peer.sh DIR ADDRESS PORT USER PASSWORD [SERVED]
# Serves DIR/root over FTP at ADDRESS:PORT with one account, the way a staging
# server would, and execs vsftpd in the foreground (the pid started is
# vsftpd's). SERVED, when given, is what DIR/root shows (a bind mount): an
# Ethernet module's image archive, served as the module's own FTP service
# would. The account and the mount exist only in a private mount namespace
# (an overlay on /etc), so the host's user database is never touched. Needs
# root.
set -e
T=$1; ADDRESS=$2; PORT=$3; USER_NAME=$4; PASS=$5; SERVED=${6:-}
mkdir -p "$T/root" "$T/empty" "$T/etc-upper/pam.d" "$T/etc-work"
HASH=$(openssl passwd -6 "$PASS")
grep -v "^$USER_NAME:" /etc/passwd > "$T/etc-upper/passwd"
echo "$USER_NAME:x:4243:4243:staging account:$T/root:/bin/sh" >> "$T/etc-upper/passwd"
grep -v "^$USER_NAME:" /etc/shadow > "$T/etc-upper/shadow"
echo "$USER_NAME:$HASH:19000:0:99999:7:::" >> "$T/etc-upper/shadow"
chmod 600 "$T/etc-upper/shadow"
printf 'auth required pam_unix.so nodelay\naccount required pam_unix.so\nsession required pam_permit.so\n' \
    > "$T/etc-upper/pam.d/tavuftp"
# The account must reach its root: every directory on the way is open to it.
chmod 755 "$T" "$T/root"
cat > "$T/vsftpd.conf" <<CFG
listen=YES
listen_ipv6=NO
listen_address=$ADDRESS
listen_port=$PORT
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=NO
local_root=$T/root
chroot_local_user=YES
check_shell=NO
pam_service_name=tavuftp
delay_failed_login=0
pasv_enable=YES
pasv_address=$ADDRESS
pasv_min_port=30000
pasv_max_port=30100
secure_chroot_dir=$T/empty
seccomp_sandbox=NO
xferlog_enable=YES
vsftpd_log_file=$T/vsftpd.log
CFG
exec unshare --mount --propagation private sh -ec '
  T=$1; SERVED=$2
  mount -t overlay overlay -o "lowerdir=/etc,upperdir=$T/etc-upper,workdir=$T/etc-work" /etc
  if [ -n "$SERVED" ]; then mount --bind "$SERVED" "$T/root"; fi
  exec /usr/sbin/vsftpd "$T/vsftpd.conf"
' sh "$T" "$SERVED"
