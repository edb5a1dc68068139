// Exceptions: thrown as pointers and deleted by the handler, the classic
// handler macros, and the messages the exceptions give.
#include <afx/afx.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// Counts live instances so that tests see whether handlers deleted them.
class CCountedException : public CException {
public:
    CCountedException() { ++s_nAlive; }
    ~CCountedException() override { --s_nAlive; }
    // Shared by the tests in this file, so a leaked exception in one would upset the counts of the
    // next.
    static inline int s_nAlive = 0;
};

} // namespace

TEST(Exception, CatchMacroDeletesTheExceptionWhenTheHandlerEnds)
{
    // Set inside the handler, so the test also fails when the handler never runs.
    bool handled = false;
    TRY
    {
        throw new CCountedException;
    }
    CATCH(CCountedException, e)
    {
        // The exception is still alive in the handler body; it goes when the handler ends.
        EXPECT_EQ(CCountedException::s_nAlive, 1);
        handled = e != nullptr;
    }
    END_CATCH
    EXPECT_TRUE(handled);
    EXPECT_EQ(CCountedException::s_nAlive, 0);
}

TEST(Exception, AndCatchPicksTheFirstMatchingHandler)
{
    int handler = 0;
    TRY
    {
        AfxThrowFileException(CFileException::diskFull, ENOSPC, "out.dat");
    }
    // CFileException is not a CArchiveException, so this handler is passed over.
    CATCH(CArchiveException, e)
    {
        handler = 1;
    }
    AND_CATCH(CFileException, e)
    {
        handler = 2;
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_lOsError, ENOSPC);
    }
    // This handler would accept the exception too, but the handlers are tried in order and the one
    // before it has already matched.
    AND_CATCH_ALL(e)
    {
        handler = 3;
    }
    END_CATCH_ALL
    EXPECT_EQ(handler, 2);
}

TEST(Exception, ThrowLastPassesTheSameLiveExceptionOn)
{
    CCountedException* pOuter = nullptr;
    // The outer handler is a plain catch, so no macro cleans up there and it has to call Delete
    // itself.
    try {
        TRY
        {
            throw new CCountedException;
        }
        CATCH_ALL(e)
        {
            // Leaving the handler this way must skip the deletion that normally comes at its end,
            // or the outer catch would receive a dangling pointer.
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CException* e) {
        pOuter = static_cast<CCountedException*>(e);
        EXPECT_EQ(CCountedException::s_nAlive, 1); // not deleted on the way out
        e->Delete();
    }
    // The object is gone by now; the pointer is compared with null and not dereferenced.
    EXPECT_NE(pOuter, nullptr);
    EXPECT_EQ(CCountedException::s_nAlive, 0);
}

TEST(Exception, DeleteLeavesAnExceptionWithoutAutoDeleteAlone)
{
    CFileException onStack;
    // Delete frees the object only when this flag is set, so an exception that was not made with
    // new needs it cleared.
    onStack.m_bAutoDelete = FALSE;
    onStack.Delete(); // must not free a stack object
    onStack.m_cause = CFileException::badPath;
    EXPECT_EQ(onStack.m_cause, CFileException::badPath);
}

TEST(Exception, FileMessageNamesTheFileAndIsTruncatedToTheBuffer)
{
    CFileException e(CFileException::fileNotFound, ENOENT, "/data/map.xml");
    char szFull[256];
    // A start value other than 0 shows that the call writes the help context itself.
    UINT nHelp = 99;
    ASSERT_TRUE(e.GetErrorMessage(szFull, sizeof szFull, &nHelp));
    EXPECT_NE(std::string(szFull).find("/data/map.xml"), std::string::npos);
    EXPECT_EQ(nHelp, 0u);

    char szShort[8];
    ASSERT_TRUE(e.GetErrorMessage(szShort, sizeof szShort));
    // Eight bytes hold seven characters and the terminator, so a cut message is still a valid
    // string and still counts as success.
    EXPECT_EQ(std::string(szShort), std::string(szFull).substr(0, 7));
}

TEST(Exception, EveryKindHasAMessageExceptTheBase)
{
    char sz[128];
    CException base;
    EXPECT_FALSE(base.GetErrorMessage(sz, sizeof sz));
    // sz was not initialised, so the failing call must have written the empty string.
    EXPECT_STREQ(sz, "");
    // The casts give the braced list a single element type. The objects are on the heap, and the
    // loop deletes each after checking it.
    for (CException* e :
         {static_cast<CException*>(new CMemoryException), static_cast<CException*>(new CNotSupportedException),
          static_cast<CException*>(new CInvalidArgException), static_cast<CException*>(new CUserException),
          static_cast<CException*>(new CArchiveException(CArchiveException::badClass, "doc.bin"))}) {
        EXPECT_TRUE(e->GetErrorMessage(sz, sizeof sz)) << e->GetRuntimeClass()->m_lpszClassName;
        EXPECT_GT(std::string(sz).size(), 5u);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        e->Delete();
    }
}

TEST(Exception, ErrnoMapsToTheFileCause)
{
    struct Case {
        int nErrno;
        int cause;
    };
    // Several errno values share a cause: ENOTDIR and ENAMETOOLONG both give badPath, EACCES and
    // EISDIR both accessDenied. EPROTO falls to genericException.
    const Case cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EISDIR, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {EIO, CFileException::hardIO},
        {EWOULDBLOCK, CFileException::sharingViolation},
        {ENOSPC, CFileException::diskFull},
        {EPROTO, CFileException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::ErrnoToException(c.nErrno), c.cause) << "errno " << c.nErrno;
}

TEST(Exception, ReportErrorShowsTheMessageInABox)
{
    CMessageBoxScript script;
    // The answer is set before the box is raised, and ReportError returns it as the user's choice.
    script.Answer(IDCANCEL);
    CFileException e(CFileException::accessDenied, EACCES, "/srv/locked.cfg");
    EXPECT_EQ(e.ReportError(MB_OKCANCEL), IDCANCEL);
    CException silent;
    // The base class has no message of its own, so the box shows the fallback text checked below.
    silent.ReportError();
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(std::string(boxes[0].text.GetString()).find("/srv/locked.cfg"), std::string::npos);
    // The low four bits of the type hold the button set; masking leaves out icon and other flags.
    EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(boxes[1].text, "No error message is available.");
}
