// The encryption class that the security provider hosts: property values are
// sealed with AES-256 in GCM mode (authenticated: a wrong key or a changed
// value fails to decrypt instead of giving wrong text).
//
// Keys are 32 random bytes in Base64. An encrypted value is Base64 of a
// 12-byte random nonce followed by the ciphertext and its 16-byte tag; the
// text is encrypted as UTF-8.
package QvCommon;

import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.Base64;
import javax.crypto.Cipher;
import javax.crypto.KeyGenerator;
import javax.crypto.SecretKey;
import javax.crypto.spec.GCMParameterSpec;
import javax.crypto.spec.SecretKeySpec;

public class QvEncryptJavaInterface {
    private static final int KEY_BYTES = 32;
    private static final int NONCE_BYTES = 12;
    private static final int TAG_BITS = 128;

    private final SecureRandom random = new SecureRandom();

    public QvEncryptJavaInterface() {
    }

    // A new random key on every call.
    public String genkey() throws GeneralSecurityException {
        KeyGenerator generator = KeyGenerator.getInstance("AES");
        generator.init(KEY_BYTES * 8, random);
        SecretKey key = generator.generateKey();
        return Base64.getEncoder().encodeToString(key.getEncoded());
    }

    public String encrypt(String text, String key) throws GeneralSecurityException {
        byte[] nonce = new byte[NONCE_BYTES];
        random.nextBytes(nonce);
        Cipher cipher = Cipher.getInstance("AES/GCM/NoPadding");
        cipher.init(Cipher.ENCRYPT_MODE, secretKey(key), new GCMParameterSpec(TAG_BITS, nonce));
        byte[] sealed = cipher.doFinal(text.getBytes(StandardCharsets.UTF_8));
        byte[] out = new byte[NONCE_BYTES + sealed.length];
        System.arraycopy(nonce, 0, out, 0, NONCE_BYTES);
        System.arraycopy(sealed, 0, out, NONCE_BYTES, sealed.length);
        return Base64.getEncoder().encodeToString(out);
    }

    public String decrypt(String value, String key) throws GeneralSecurityException {
        byte[] in;
        try {
            in = Base64.getDecoder().decode(value);
        } catch (IllegalArgumentException e) {
            throw new GeneralSecurityException("the encrypted value is not Base64");
        }
        if (in.length < NONCE_BYTES + TAG_BITS / 8)
            throw new GeneralSecurityException("the encrypted value is too short");
        Cipher cipher = Cipher.getInstance("AES/GCM/NoPadding");
        cipher.init(Cipher.DECRYPT_MODE, secretKey(key),
                    new GCMParameterSpec(TAG_BITS, Arrays.copyOfRange(in, 0, NONCE_BYTES)));
        byte[] text = cipher.doFinal(in, NONCE_BYTES, in.length - NONCE_BYTES);
        return new String(text, StandardCharsets.UTF_8);
    }

    private static SecretKeySpec secretKey(String key) throws GeneralSecurityException {
        byte[] bytes;
        try {
            bytes = Base64.getDecoder().decode(key);
        } catch (IllegalArgumentException e) {
            throw new GeneralSecurityException("the key is not Base64");
        }
        if (bytes.length != KEY_BYTES)
            throw new GeneralSecurityException("the key must hold " + KEY_BYTES + " bytes");
        return new SecretKeySpec(bytes, "AES");
    }
}
